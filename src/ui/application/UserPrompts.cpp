/*
 * Builds the program's modal messages and keeps reports of unopened files from stacking on top of
 * them. reportNotOpened() puts failures in m_waiting; while m_showing is above zero they stay
 * there, otherwise showWaiting() passes them as one batch to showNotOpened(). The other messages
 * hold a Showing while they run, and the end of the last one releases what gathered meanwhile.
 * Since exec() runs its own event loop, calls can come in during a message, which is why the count
 * is needed.
 */
#include "ui/application/UserPrompts.h"

#include "platform/files/LocalPath.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <utility>

namespace quillmere {

namespace {
const QString Title = QStringLiteral("Quillmere 2.0");

// Paths and reasons come from outside: always shown as plain text.
QMessageBox *makeBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    auto *box = new QMessageBox(icon, Title, text, QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    // The callers own the box through a unique_ptr and read clickedButton() after it closed; a box
    // that deleted itself on close would break both.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}

// As many names as a message box shows without growing past the screen.
constexpr qsizetype ListedFailures = 5;

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(LocalPath::forDisplay(path));
}

QString failureLine(const FileFailure &failure)
{
    return QStringLiteral("\"%1\": %2").arg(shownPath(failure.path), failure.reason);
}
} // namespace

// Seven failures give the heading "7 files could not be opened:", five lines and "and 2 more.";
// exactly five give no closing line. A single failure gets its own sentence without a heading.
QString notOpenedText(const QList<FileFailure> &failures)
{
    if (failures.size() == 1)
        return QStringLiteral("The file \"%1\" could not be opened:\n%2")
            .arg(shownPath(failures[0].path), failures[0].reason);
    QStringList lines{QStringLiteral("%1 files could not be opened:").arg(failures.size())};
    for (qsizetype i = 0; i < failures.size() && i < ListedFailures; ++i)
        lines << failureLine(failures[i]);
    if (failures.size() > ListedFailures)
        lines << QStringLiteral("and %1 more.").arg(failures.size() - ListedFailures);
    return lines.join(QLatin1Char('\n'));
}

QString notOpenedDetails(const QList<FileFailure> &failures)
{
    QStringList lines;
    lines.reserve(failures.size());
    for (const FileFailure &failure : failures)
        lines << failureLine(failure);
    return lines.join(QLatin1Char('\n'));
}

void UserPrompts::reportNotOpened(QWidget *parent, const QList<FileFailure> &failures)
{
    if (failures.isEmpty())
        return;
    m_waiting += failures;
    // One message covers requests from several windows, so the latest parent wins. The QPointer
    // turns null if that widget is destroyed while the failures wait.
    m_waitingParent = parent;
    if (m_showing == 0)
        showWaiting();
}

void UserPrompts::showWaiting()
{
    // Failures that arrive while this message shows are added to m_waiting
    // and shown together once it closed.
    while (m_showing == 0 && !m_waiting.isEmpty()) {
        // The list is emptied before the message opens, so failures that arrive during it start a
        // new batch, which the next round of the loop shows.
        const QList<FileFailure> batch = std::exchange(m_waiting, {});
        // Raised by hand around the call: a reportNotOpened() made from inside the message then
        // finds a count of 1 and just queues.
        ++m_showing;
        showNotOpened(m_waitingParent, batch);
        --m_showing;
    }
}

UserPrompts::Showing::~Showing()
{
    // With messages nested, the inner one brings the count from 2 to 1 and nothing is shown; the
    // outer one brings it to 0 and releases the queue.
    if (--m_prompts.m_showing == 0)
        m_prompts.showWaiting();
}

void MessageBoxPrompts::showNotOpened(QWidget *parent, const QList<FileFailure> &failures)
{
    // No Showing is held here because showWaiting() already counts this message.
    std::unique_ptr<QMessageBox> box(makeBox(parent, QMessageBox::Warning, notOpenedText(failures)));
    // The details hold the full list, so they are added once the main text has to leave names out.
    if (failures.size() > ListedFailures)
        box->setDetailedText(notOpenedDetails(failures));
    box->addButton(QMessageBox::Ok);
    box->exec();
}

bool MessageBoxPrompts::copyPathInstead(QWidget *parent, const QString &path)
{
    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QMessageBox::Warning,
        QStringLiteral("No file manager could be reached to show \"%1\".").arg(shownPath(path))));
    QPushButton *copy = box->addButton(QStringLiteral("Copy Path"), QMessageBox::AcceptRole);
    QPushButton *close = box->addButton(QMessageBox::Close);
    box->setDefaultButton(copy);
    box->setEscapeButton(close);
    // Declared after the box, so it is destroyed first, once the return value has been worked out.
    // Failures that waited are therefore shown before the caller gets its answer. The other
    // questions below work the same way.
    const Showing showing(*this);
    box->exec();
    return box->clickedButton() == copy;
}

void MessageBoxPrompts::fileError(QWidget *parent, const QString &path, const QString &reason)
{
    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QMessageBox::Critical,
        QStringLiteral("The file \"%1\" could not be read or written:\n%2").arg(QDir::toNativeSeparators(path), reason)));
    box->addButton(QMessageBox::Ok);
    const Showing showing(*this);
    box->exec();
}

bool MessageBoxPrompts::confirmReplace(QWidget *parent, const QString &path)
{
    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QMessageBox::Question,
        QStringLiteral("The file \"%1\" could not be read when Quillmere started.\n"
                       "Replace it with the current contents?")
            .arg(QDir::toNativeSeparators(path))));
    QPushButton *replace = box->addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    QPushButton *keep = box->addButton(QStringLiteral("Keep the old file"), QMessageBox::RejectRole);
    box->setDefaultButton(keep);
    // Enter, Escape and closing the box all keep the old file; replacing it takes a deliberate
    // choice of the other button.
    box->setEscapeButton(keep);
    const Showing showing(*this);
    box->exec();
    return box->clickedButton() == replace;
}

bool MessageBoxPrompts::retrySave(QWidget *parent, const QString &path, const QString &reason)
{
    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QMessageBox::Warning,
        QStringLiteral("The file \"%1\" could not be saved:\n%2").arg(QDir::toNativeSeparators(path), reason)));
    QPushButton *retry = box->addButton(QMessageBox::Retry);
    QPushButton *giveUp = box->addButton(QStringLiteral("Close without saving"), QMessageBox::RejectRole);
    box->setDefaultButton(retry);
    // Escape or closing the box counts as giving up and returns false, so a caller that loops on
    // true can always be left.
    box->setEscapeButton(giveUp);
    const Showing showing(*this);
    box->exec();
    return box->clickedButton() == retry;
}

UserPrompts::NameTakenAnswer MessageBoxPrompts::askNameTaken(QWidget *parent, const QString &installedPath)
{
    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QMessageBox::Question,
        QStringLiteral("Another font file is already installed as \"%1\".\n"
                       "Replace it, or keep both under another name?")
            .arg(QDir::toNativeSeparators(installedPath))));
    QPushButton *replace = box->addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
    QPushButton *keep = box->addButton(QStringLiteral("Keep both"), QMessageBox::AcceptRole);
    // As the box's Cancel button it also answers Escape, so no escape button is set.
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(keep);
    const Showing showing(*this);
    box->exec();
    if (box->clickedButton() == replace)
        return NameTakenAnswer::Replace;
    // Whatever isn't one of the two named buttons counts as Cancel, so a dismissed box neither
    // replaces nor adds a file.
    return box->clickedButton() == keep ? NameTakenAnswer::KeepBoth : NameTakenAnswer::Cancel;
}

void MessageBoxPrompts::inform(QWidget *parent, const QString &text)
{
    std::unique_ptr<QMessageBox> box(makeBox(parent, QMessageBox::Information, text));
    box->addButton(QMessageBox::Ok);
    const Showing showing(*this);
    box->exec();
}

} // namespace quillmere
