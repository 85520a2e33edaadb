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
};

class MessageBoxPrompts final : public UserPrompts
{
public:
    void fileError(QWidget *parent, const QString &path, const QString &reason) override;
    bool confirmReplace(QWidget *parent, const QString &path) override;
    bool retrySave(QWidget *parent, const QString &path, const QString &reason) override;
};

} // namespace quillmere
