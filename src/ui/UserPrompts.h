#pragma once

#include <QString>

class QWidget;

namespace quillmere {

// The questions the program asks about its two data files. The window asks
// through this interface so that tests can answer in place of a person.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;
    // A file could not be read or written; names the file and the reason.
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
};

class MessageBoxPrompts final : public UserPrompts
{
public:
    void fileError(QWidget *parent, const QString &path, const QString &reason) override;
    bool confirmReplace(QWidget *parent, const QString &path) override;
    bool retrySave(QWidget *parent, const QString &path, const QString &reason) override;
    NameTakenAnswer askNameTaken(QWidget *parent, const QString &installedPath) override;
    void inform(QWidget *parent, const QString &text) override;
};

} // namespace quillmere
