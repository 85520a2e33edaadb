#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace quillmere {

namespace AtomicFile {
struct ReadResult;
}

// The person's own sample text: the one value that the text fields of both
// list pages show and edit, the text the samples draw from it, and the side
// file that keeps it between runs ("Quillmere.ini" in the data folder).
class SampleTextStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SampleTextStore)

public:
    explicit SampleTextStore(QObject *parent = nullptr);

    // What the fields show: the typed text, made fit to be drawn on one line.
    [[nodiscard]] const QString &typed() const { return m_typed; }
    // What the lists and the Zoom view draw: the typed text, or the program's
    // own sample text while it is blank.
    [[nodiscard]] const QString &sample() const { return m_sample; }
    [[nodiscard]] static QString defaultSample();
    void setTyped(const QString &text);

    // Takes in the side file as read at start. Returns why it is damaged or
    // unreadable (the default text stays), or nothing when it is sound or
    // missing.
    [[nodiscard]] QString load(const AtomicFile::ReadResult &file);
    // A damaged side file is replaced only after asking.
    [[nodiscard]] bool damaged() const { return m_damaged; }
    // The side file to write, or nothing when the text is what the file
    // holds: no file for a person who never typed a text, and a damaged
    // file is left alone unless a new text was typed.
    [[nodiscard]] std::optional<QByteArray> fileToSave() const;
    void saved(const QByteArray &file);

Q_SIGNALS:
    void typedChanged(const QString &typed);
    void sampleChanged(const QString &sample);

private:
    QString m_typed;
    QString m_sample;
    QByteArray m_file;   // the sound file as read or last written
    QString m_savedText; // the text it holds
    bool m_damaged = false;
};

} // namespace quillmere
