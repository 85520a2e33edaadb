#pragma once

#include <QWidget>

class QLineEdit;

namespace quillmere {

class SampleTextStore;

// The strip above a list where a person types the sample text. Every field
// shows the store's one text; typing changes it for all. Enter and Esc hand
// the keyboard back to the list (finished); the list's row stays as it was.
class SampleTextField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SampleTextField)

public:
    // editName: the object name of the text field.
    SampleTextField(const QString &editName, SampleTextStore &store, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *edit() const { return m_edit; }
    // Puts a control of the list's own at the end of the strip.
    void addControl(QWidget *control);
    // The short cut's doing: the field takes the focus, its text selected
    // so that typing replaces it.
    void focusText();
    // True for the text field of a SampleTextField: there the keypad's
    // + and - type, instead of resizing the samples.
    [[nodiscard]] static bool isSampleTextEdit(const QObject *object);

Q_SIGNALS:
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTyped(const QString &typed);

    SampleTextStore &m_store;
    QLineEdit *m_edit;
};

} // namespace quillmere
