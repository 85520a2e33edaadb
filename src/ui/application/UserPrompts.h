#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace quillmere {

// A file that could not be opened, and why.
struct FileFailure
{
    QString path;
    QString reason;
};

// The files of one request (a start, a drop, the Open dialog) that could
// not be opened, as one message: the first few by name with their reasons,
// then how many more.
[[nodiscard]] QString notOpenedText(const QList<FileFailure> &failures);
// Every failure, one a line, for the message's details.
[[nodiscard]] QString notOpenedDetails(const QList<FileFailure> &failures);

// The questions the program asks about its files. The window asks through
// this interface so that tests can answer in place of a person.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // The files of one request that could not be opened, in one message.
    // Files are opened while a modal message shows (a later start hands
    // its files over then): their failures never open a message inside
    // it, they wait, and all that waited go in one message once it closed.
    void reportNotOpened(QWidget *parent, const QList<FileFailure> &failures);

    // A data file could not be read or written; names the file and the reason.
    virtual void fileError(QWidget *parent, const QString &path, const QString &reason) = 0;
    // The file could not be read at start: replace it now? (default: keep it)
    [[nodiscard]] virtual bool confirmReplace(QWidget *parent, const QString &path) = 0;
    // Saving failed: try again (true) or close without saving (false)?
    [[nodiscard]] virtual bool retrySave(QWidget *parent, const QString &path, const QString &reason) = 0;
    // Installing a font: another file has its name in the font folder.
    enum class NameTakenAnswer { Replace, KeepBoth, Cancel };
    [[nodiscard]] virtual NameTakenAnswer askNameTaken(QWidget *parent, const QString &installedPath) = 0;
    // Something done that the person should hear of (a font installed).
    virtual void inform(QWidget *parent, const QString &text) = 0;
    // No file manager could be reached to show the file: copy its path
    // instead (true)?
    [[nodiscard]] virtual bool copyPathInstead(QWidget *parent, const QString &path) = 0;

protected:
    // Shows one message for these failures (reportNotOpened decides when).
    virtual void showNotOpened(QWidget *parent, const QList<FileFailure> &failures) = 0;

    // Held around each modal message of an implementation: failures
    // reported meanwhile wait until it closes.
    class Showing
    {
    public:
        explicit Showing(UserPrompts &prompts) : m_prompts(prompts) { ++m_prompts.m_showing; }
        ~Showing();
        Q_DISABLE_COPY_MOVE(Showing)

    private:
        UserPrompts &m_prompts;
    };

private:
    void showWaiting();

    int m_showing = 0;
    QList<FileFailure> m_waiting;
    QPointer<QWidget> m_waitingParent;
};

class MessageBoxPrompts final : public UserPrompts
{
public:
    void fileError(QWidget *parent, const QString &path, const QString &reason) override;
    bool confirmReplace(QWidget *parent, const QString &path) override;
    bool retrySave(QWidget *parent, const QString &path, const QString &reason) override;
    NameTakenAnswer askNameTaken(QWidget *parent, const QString &installedPath) override;
    void inform(QWidget *parent, const QString &text) override;
    bool copyPathInstead(QWidget *parent, const QString &path) override;

protected:
    void showNotOpened(QWidget *parent, const QList<FileFailure> &failures) override;
};

} // namespace quillmere
