/*
 * Asks and tells the person things through modal message boxes. Each method has makeBox build the
 * box, adds its own buttons and runs it with exec, which blocks the caller until the box is
 * closed. Where an answer is needed, the clicked button is compared with the pointers kept when
 * the buttons were added. No state is kept from one question to the next.
 */
#include "ui/UserPrompts.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace quillmere {

namespace {
const QString Title = QStringLiteral("Quillmere 2.0");

// Paths and reasons come from outside: always shown as plain text.
QMessageBox *makeBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    auto *box = new QMessageBox(icon, Title, text, QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    // The callers' unique_ptr owns the box. Deletion on close would free it a second time, and
    // clickedButton is still read after exec returns.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}
} // namespace

void MessageBoxPrompts::fileError(QWidget *parent, const QString &path, const QString &reason)
{
    // Both values go into one arg call: chained calls would let a "%2" inside the path be replaced
    // by the reason.
    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QMessageBox::Critical,
        QStringLiteral("The file \"%1\" could not be read or written:\n%2").arg(QDir::toNativeSeparators(path), reason)));
    box->addButton(QMessageBox::Ok);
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
    // Keeping the file is both the default and the Escape answer, so a stray Enter or a closed box
    // returns false and the old file is not replaced.
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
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
    // Here Enter tries again, while Escape or closing the box gives up and returns false.
    box->setDefaultButton(retry);
    box->setEscapeButton(giveUp);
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
    // As the box's Cancel button, it also answers Escape and closing the window.
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(keep);
    box->exec();
    if (box->clickedButton() == replace)
        return NameTakenAnswer::Replace;
    // Whatever is neither of the two kept buttons counts as Cancel, so nothing is installed
    // without a clear choice.
    return box->clickedButton() == keep ? NameTakenAnswer::KeepBoth : NameTakenAnswer::Cancel;
}

void MessageBoxPrompts::inform(QWidget *parent, const QString &text)
{
    std::unique_ptr<QMessageBox> box(makeBox(parent, QMessageBox::Information, text));
    box->addButton(QMessageBox::Ok);
    box->exec();
}

} // namespace quillmere
