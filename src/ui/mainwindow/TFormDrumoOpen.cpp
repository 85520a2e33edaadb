// Font files opened without being installed (command line, a later start,
// drops, the Open dialog), and installing them for the person.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "platform/files/FontFileLoad.h"
#include "platform/files/FontInstall.h"
#include "platform/files/LocalPath.h"
#include "platform/files/Trash.h"
#include "ui/windows/FilesWindow.h"
#include "ui/windows/OpenedFacesModel.h"
#include "ui/application/UserPrompts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QRawFont>

#include <algorithm>

namespace quillmere {

namespace {

const QString FontFileFilter =
    QStringLiteral("Font files (*.ttf *.otf *.ttc *.otc *.woff *.woff2 *.TTF *.OTF *.TTC *.OTC *.WOFF *.WOFF2);;All files (*)");

} // namespace

void TFormDrumo::openFontFiles(const QStringList &paths)
{
    // The files that cannot be opened are named with their reasons, all in
    // one message once the others are open; nothing else changes for them.
    QList<FileFailure> failures;
    QStringList partly; // files shown in part, with what is left out
    QString opened;
    for (const QString &path : paths) {
        const OpenedFonts::Outcome outcome = m_openedFonts->open(path);
        if (!outcome.opened)
            failures.push_back({outcome.path, outcome.problem});
        else
            opened = outcome.path;
        if (outcome.opened && !outcome.problem.isEmpty())
            partly << QStringLiteral("%1: %2").arg(LocalPath::forDisplay(outcome.path), outcome.problem);
    }
    showOpenedFiles(opened);
    m_env.prompts->reportNotOpened(this, failures);
    if (!partly.isEmpty())
        m_env.prompts->inform(this, partly.join(u'\n'));
}

void TFormDrumo::showOpenedFiles(const QString &opened)
{
    const bool wasSource = m_cursor->CurrentFromOpened();
    // The current face follows its row; with the last file closed the
    // Installed list is the source again.
    m_cursor->setOpened(m_openedFaces->families());
    if (wasSource)
        currentPage()->showPage();
    if (!m_filesWindow) {
        if (m_openedFonts->isEmpty())
            return;
        m_filesWindow = new FilesWindow(m_openedFaces, this);
        connect(m_filesWindow, &FilesWindow::faceChosen, this, [this](int row) { chooseOpenedFace(row, false); });
        connect(m_filesWindow, &FilesWindow::faceActivated, this, [this](int row) { chooseOpenedFace(row, true); });
        connect(m_filesWindow, &FilesWindow::openRequested, this, &TFormDrumo::OpenFileExecute);
        connect(m_filesWindow, &FilesWindow::pathsDropped, this, &TFormDrumo::openFontFiles);
        connect(m_filesWindow, &FilesWindow::installRequested, this, &TFormDrumo::installOpenedFile);
        connect(m_filesWindow, &FilesWindow::closeRequested, this, [this](int file) {
            m_openedFonts->close(file);
            showOpenedFiles();
        });
        connect(m_filesWindow, &FilesWindow::closeAllRequested, this, [this] {
            m_openedFonts->closeAll();
            showOpenedFiles();
        });
    }
    if (m_openedFonts->isEmpty()) {
        m_filesWindow->hide();
        return;
    }
    // The file just opened is the Files window's current row.
    const auto &files = openedFiles();
    const auto file = std::ranges::find(files, opened, &OpenedFontFile::path);
    const auto &faces = m_openedFonts->faces();
    const auto face = std::ranges::find(faces, int(file - files.begin()), &OpenedFace::file);
    if (file != files.end() && face != faces.end())
        m_filesWindow->showRow(int(face - faces.begin()));
    m_filesWindow->show();
    m_filesWindow->raise();
    m_filesWindow->activateWindow();
}

bool TFormDrumo::isOpenedFace(const std::string &family) const
{
    return m_openedFaces->rowOfFamily(family) >= 0;
}

FaceFile TFormDrumo::faceFileOf(const std::string &family, bool bold, bool italic)
{
    FaceFile file;
    // An opened file's face: the bytes in memory (a WOFF file's tables as
    // Qt's font engine decompressed them).
    if (const auto opened = m_openedFaces->fileOf(family)) {
        file.bytes = opened->first.sfnt; // a view into qt, which is kept with it
        file.owner = opened->first.qt;
        file.index = opened->second;
        file.key = "opened\n" + family;
        if (file.bytes.isEmpty())
            file.problem = QStringLiteral("its tables could not be read.");
        return file;
    }
    // An installed family: the face fontconfig draws for it in the style,
    // read here (Qt needs to be handed nothing for it).
    const std::string installed = m_faceNames.listFace(family).toStdString();
    const FaceInfo face = m_fontconfig ? m_fontconfig->matchFace(installed, bold, italic) : FaceInfo();
    if (face.path.empty()) {
        file.problem = QStringLiteral("fontconfig lists no file for it.");
        return file;
    }
    LoadedFile loaded = loadFile(QString::fromStdString(face.path));
    if (!loaded.ok()) {
        file.problem = loaded.message();
        return file;
    }
    file.bytes = std::move(loaded.data);
    file.index = unsigned(std::max(0, face.faceIndex));
    file.key = face.path + '\n' + std::to_string(face.faceIndex);
    return file;
}

std::optional<InfoPage::OwnReport> TFormDrumo::openedFaceReport(const std::string &family) const
{
    const auto opened = m_openedFaces->fileOf(family);
    if (!opened)
        return std::nullopt;
    const auto extras = [this, family](const FontFileEntry &) {
        return coverageLines(m_openedFaces->coverage(family));
    };
    return InfoPage::OwnReport{openedFileReport(opened->first, opened->second, extras), opened->first.path};
}

void TFormDrumo::chooseOpenedFace(int row, bool show)
{
    // The lists tabs show their own list's font: a face chosen there is
    // shown on the Zoom tab only when asked.
    const bool onList = PageControl1->currentIndex() < ZoomPageIndex;
    if (onList && !show)
        return;
    m_cursor->selectOpened(row);
    if (onList)
        PageControl1->setCurrentIndex(ZoomPageIndex);
    else
        currentPage()->showPage();
    if (show) {
        raise();
        activateWindow();
        // The Files window stays in sight, above the window it shows into.
        if (m_filesWindow)
            m_filesWindow->raise();
    }
}

void TFormDrumo::OpenFileExecute()
{
    const QStringList paths = m_chooseFiles ? m_chooseFiles()
                                            : QFileDialog::getOpenFileNames(this, QStringLiteral("Open font files"),
                                                                            QString(), FontFileFilter);
    if (!paths.isEmpty())
        openFontFiles(paths);
}

QStringList TFormDrumo::installedFilesOf(int fileIndex) const
{
    QStringList paths;
    if (!m_fontconfig)
        return paths;
    for (const OpenedFace &face : m_openedFonts->faces()) {
        if (face.file != fileIndex || face.fileFamily.isEmpty())
            continue;
        for (const FaceInfo &installed : m_fontconfig->facesOfFamily(face.fileFamily.toStdString())) {
            const QString path = LocalPath::fromBytes(installed.path);
            if (!paths.contains(path))
                paths << path;
        }
    }
    return paths;
}

void TFormDrumo::installOpenedFile(int fileIndex)
{
    if (fileIndex < 0 || fileIndex >= int(openedFiles().size()))
        return;
    const OpenedFontFile file = openedFiles()[std::size_t(fileIndex)];
    const QString name = QFileInfo(file.path).fileName();
    // The same bytes installed in any folder fontconfig reads, the system's
    // too: there is nothing to copy.
    refreshInstalledFamilies();
    if (const QString copy = installedCopy(file.data, installedFilesOf(fileIndex)); !copy.isEmpty()) {
        m_env.prompts->inform(this, QStringLiteral("%1 is already installed as %2.").arg(name, copy));
        return;
    }
    const QString folder = userFontFolderPath();
    InstallResult result = installFont(file.data, name, folder);
    if (result.status == InstallStatus::NameTaken) {
        const auto answer = m_env.prompts->askNameTaken(this, result.installedPath);
        if (answer == UserPrompts::NameTakenAnswer::Cancel)
            return;
        result = installFont(file.data, name, folder,
                             answer == UserPrompts::NameTakenAnswer::Replace ? NameTaken::Replace : NameTaken::KeepBoth);
    }
    if (result.status == InstallStatus::Failed) {
        m_env.prompts->fileError(this, file.path, result.message());
        return;
    }
    // Other programs see it at once; the Installed list takes it in now.
    if (m_fontconfig)
        m_fontconfig->refreshFolderCache(folder);
    refreshInstalledFamilies();
    const QString family = QRawFont(file.data, 12).familyName();
    const int row = m_installedFamilies->indexOf(family.toStdString());
    if (row >= 0 && !m_cursor->CurrentFromSelected()) {
        m_cursor->selectInstalled(row);
        currentPage()->showPage();
    }
    m_env.prompts->inform(this, result.status == InstallStatus::AlreadyInstalled
                                    ? QStringLiteral("%1 is already installed as %2.").arg(name, result.installedPath)
                                    : QStringLiteral("%1 is installed as %2.").arg(name, result.installedPath));
}

QStringList TFormDrumo::userFontFiles(const std::string &family, QStringList *others) const
{
    if (!m_fontconfig || family.empty())
        return {};
    const QString folder = userFontFolderPath();
    QStringList files;
    for (const FaceInfo &face : m_fontconfig->facesOfFamily(family)) {
        const QString path = LocalPath::fromBytes(face.path);
        // Only the person's own files: the system's stay installed.
        QStringList *list = isRegularFileInside(path, folder) ? &files : others;
        if (list && !list->contains(path))
            *list << path;
    }
    return files;
}

void TFormDrumo::updateRemoveUserFont()
{
    MI_RemoveUserFont->setVisible(!userFontFiles(m_cursor->CurrentFontName()).isEmpty());
}

void TFormDrumo::RemoveUserFontExecute()
{
    const std::string family = m_cursor->CurrentFontName();
    QStringList others;
    const QStringList files = userFontFiles(family, &others);
    if (files.isEmpty())
        return;
    const TrashResult result = moveFontsToTrash(files, userFontFolderPath());
    if (!result.ok())
        m_env.prompts->fileError(this, result.failedPath, result.message());
    if (result.trashed.isEmpty())
        return;
    if (m_fontconfig) {
        QStringList folders;
        for (const QString &file : result.trashed) {
            if (const QString folder = QFileInfo(file).absolutePath(); !folders.contains(folder))
                folders << folder;
        }
        for (const QString &folder : std::as_const(folders))
            m_fontconfig->refreshFolderCache(folder);
    }
    refreshInstalledFamilies();
    if (!others.isEmpty())
        m_env.prompts->inform(this, QStringLiteral("Your own files of %1 were moved to the trash. Its files installed "
                                                   "for everyone stay: %2")
                                        .arg(QString::fromStdString(family), others.join(QStringLiteral(", "))));
}

void TFormDrumo::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormDrumo::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    openFontFiles(paths);
}

} // namespace quillmere
