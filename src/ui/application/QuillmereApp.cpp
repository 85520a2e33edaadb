#include "ui/application/QuillmereApp.h"

#include "platform/files/DataFolder.h"
#include "platform/session/DisplayCheck.h"
#include "platform/files/FontInstall.h"
#include "platform/session/InstanceGuard.h"
#include "platform/files/LocalPath.h"
#include "platform/session/SignalPipe.h"
#include "platform/session/WindowActivation.h"
#include "ui/mainwindow/TFormDrumo.h"
#include "ui/application/UserPrompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFontDatabase>
#include <QTimer>

#include <future>
#include <optional>

#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>

namespace quillmere {

namespace {

// Reports the first paint of a widget once the paint cycle is over.
class FirstPaintWatcher final : public QObject
{
public:
    explicit FirstPaintWatcher(std::function<void()> callback, QObject *parent)
        : QObject(parent), m_callback(std::move(callback)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_callback) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [callback = std::move(m_callback)] { callback(); });
        }
        return false;
    }

private:
    std::function<void()> m_callback;
};

// Opening a font costs one to several milliseconds; a first screen of 20
// families would hold the window back by that many.
constexpr int FirstPaintFontBudgetMs = 8;

QByteArray activationToken()
{
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qgetenv("DESKTOP_STARTUP_ID");
    return token;
}

// QUILLMERE_VERSION comes from the CMake project version.
const QString VersionText = QStringLiteral("Quillmere " QUILLMERE_VERSION);

// Qt's own options, handled by QApplication itself; they pass the parser
// untouched. The second field says whether the option takes a value.
constexpr std::pair<const char *, bool> QtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true}, {"qwindowtitle", true}, {"title", true},
    {"qwindowicon", true}, {"icon", true}, {"session", true}, {"display", true}, {"name", true},
    {"visual", true}, {"style", true}, {"stylesheet", true}, {"qmljsdebugger", true},
    {"reverse", false}, {"widgetcount", false}, {"testability", false}, {"sync", false},
    {"nograb", false}, {"dograb", false},
};

// --help, --version and unknown options are answered on the terminal before
// the lock or any window: no display is needed. Returns the exit code then,
// nothing when the program should start.
std::optional<int> answerCommandLine(int argc, char **argv, QStringList *files)
{
    // File names are kept as the bytes the system gave, UTF-8 or not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << LocalPath::fromBytes(argv[i]);
    QCommandLineParser parser;
    // Qt's options are written "-platform", never as bundled letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("A font viewer: the installed font families, a list of favourites, a waterfall of sizes,\n"
                       "a character map and the naming records of a family's font files.\n"
                       "Font files given as arguments are opened; a running Quillmere opens them instead.\n"
                       "Qt's own options (-platform, -style, -geometry, ...) are accepted too."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A font file to open (.ttf, .otf, .ttc, .otc, .woff, .woff2)."),
                                 QStringLiteral("[FILE...]"));
    for (const auto &[name, takesValue] : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        if (takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "quillmere: %s\nTry 'quillmere --help' for the options.\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        // The usage line names the program as people type it, not by the
        // path it was started from.
        char name[] = "quillmere";
        char *nameOnly[] = {name, nullptr};
        int count = 1;
        QCoreApplication app(count, nameOnly);
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s\n", qPrintable(VersionText));
        return 0;
    }
    // Absolute now: a running instance has another working folder.
    for (const QString &file : parser.positionalArguments())
        files->append(LocalPath::absolute(file));
    return std::nullopt;
}

// The families the interface draws with: fontconfig's sans-serif, and a
// desktop theme's own family.
std::vector<std::string> interfaceFamilies()
{
    std::vector<std::string> families{"sans-serif"};
    const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (!family.isEmpty() && family.compare(QLatin1String("Sans Serif"), Qt::CaseInsensitive) != 0)
        families.push_back(family.toStdString());
    return families;
}

} // namespace

int runQuillmere(int argc, char **argv, const RunHooks &hooks)
{
    QStringList files;
    if (const std::optional<int> answered = answerCommandLine(argc, argv, &files))
        return *answered;
    // Where Qt finds no display it aborts; say it plainly, before any lock.
    auto display = std::make_unique<DisplayProbe>(argc, argv);
    if (!display->reachable()) {
        std::fputs("quillmere: no display found (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)\n", stderr);
        return 1;
    }

    // The lock decides before any window exists; a second start hands over
    // to the running instance and ends.
    const QString runtimeDir = InstanceGuard::defaultRuntimeDir();
    auto guard = std::make_unique<InstanceGuard>(runtimeDir);
    if (guard->acquire() == InstanceGuard::Role::Second) {
        QCoreApplication app(argc, argv);
        // The guard says on stderr why, when the running instance cannot be reached.
        return InstanceGuard::sendOpen(runtimeDir, files, activationToken()) ? 0 : 1;
    }

    // Taken out of the environment at once: a program started from here
    // (a browser for the manual) must not inherit it.
    const QByteArray launchToken = takeLaunchToken();

    // A save killed midway leaves its temporary file behind. Only the one
    // running instance knows that no save is under way, and only before its
    // font thread may write the cache.
    if (guard->role() == InstanceGuard::Role::First)
        (void)removeStaleTemporaryFiles(dataFolderPath(), cacheFolderPath(), userFontFolderPath());

    // The configuration Qt draws with and the catalogue are made while Qt
    // starts. Qt's font database is filled from the current fontconfig
    // configuration the first time a font is looked up, which no code
    // before the main window does: Qt's own becomes current before that.
    QtFontsHandover handover(cacheFolderPath() + InterfaceFontsFileName);
    std::future<InstalledFonts> fonts =
        std::async(std::launch::async, [&handover, kept = cacheFolderPath() + CatalogueFileName] {
            return loadInstalledFonts(QString(), &handover, kept);
        });

    // Qt uses the configuration until the application object is gone.
    std::unique_ptr<QtFontConfig> qtFontConfig;
    QApplication app(argc, argv);
    display.reset(); // Qt has its own connection now
    qtFontConfig = handover.take(interfaceFamilies());
    if (qtFontConfig)
        qtFontConfig->makeCurrent();
    // No display name: Qt would append it to every window's caption but
    // the main one's ("Options — Quillmere 2.0"); each window has its own.
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    // Links the windows to the installed desktop entry and icon (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLMERE_APP_ID));
    // The program ends only through FormClose, never because some other
    // window was the last one to close.
    QApplication::setQuitOnLastWindowClosed(false);

#ifdef Q_OS_UNIX
    SignalPipe signalPipe({SIGTERM, SIGINT, SIGHUP});
#endif
    MessageBoxPrompts prompts;
    const QString dataFolder = dataFolderPath();
    ensureDataFolder(dataFolder);
    TFormDrumo form(FormEnvironment{dataFolder, programFolderPath(), QString(), &prompts, std::move(fonts),
                                    qtFontConfig.get(), hooks.quickFirstPaint ? FirstPaintFontBudgetMs : -1});

#ifdef Q_OS_UNIX
    QObject::connect(&signalPipe, &SignalPipe::signalReceived, &form, [&form](int) { form.requestClose(); });
#endif
    QObject::connect(guard.get(), &InstanceGuard::openRequested, &form, &TFormDrumo::openFontFiles);
    QObject::connect(guard.get(), &InstanceGuard::activateRequested, &form,
                     [&form](const QByteArray &token) { form.RestoreMainForm(token); });
    if (guard->role() == InstanceGuard::Role::First)
        guard->listen();   // on failure the guard says why on stderr, and the program runs on
    // The session asks to save; it may still be cancelled, so the program
    // goes on. When the session really ends, the event loop is told to quit
    // and FormClose runs below.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form] { form.saveForSession(); });

    form.FormCreate();
    form.installEventFilter(new FirstPaintWatcher(
        [&form, &handover, firstPaint = hooks.firstPaint] {
            form.checkInterfaceFonts(handover);
            if (firstPaint)
                firstPaint();
        },
        &form));
    form.showAtStart();
    // The desktop's token from this program's own launch lets its first
    // window take the focus on Wayland; X11 startup notification is Qt's.
    if (comeForwardHow(QGuiApplication::platformName(), launchToken) == ComeForward::ActivateWithToken)
        comeForward(form.windowHandle(), launchToken);
    if (!files.isEmpty())
        QTimer::singleShot(0, &form, [&form, files] { form.openFontFiles(files); });
    if (hooks.started)
        hooks.started(form);
    const int code = QApplication::exec();
    // Any way out of the loop that did not pass FormClose still saves.
    if (form.isCreated() && !form.isClosed()) {
        form.requestClose();
        QCoreApplication::processEvents();
    }
    // The socket goes before the lock, while the application still exists,
    // so that a new first instance never loses its fresh socket.
    guard.reset();
    return code;
}

} // namespace quillmere
