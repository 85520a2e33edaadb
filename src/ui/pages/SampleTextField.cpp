#include "ui/pages/SampleTextField.h"

#include "settings/SampleTextSetting.h"
#include "ui/painting/Icons.h"
#include "ui/application/SampleTextStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace quillmere {

namespace {
const char *const EditProperty = "quillmereSampleTextEdit";
}

SampleTextField::SampleTextField(const QString &editName, SampleTextStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Panel") + editName);
    auto *label = new QLabel(QStringLiteral("Sample text:"), this);
    label->setBuddy(m_edit);
    m_edit->setObjectName(editName);
    m_edit->setProperty(EditProperty, true);
    m_edit->setAccessibleName(QStringLiteral("Sample text"));
    m_edit->setAccessibleDescription(
        QStringLiteral("The text every sample shows; empty shows the program's own. Enter or Escape returns to the list."));
    // Empty shows what is drawn then.
    m_edit->setPlaceholderText(SampleTextStore::defaultSample());
    m_edit->setMaxLength(int(SampleTextSetting::MaxLength));
    m_edit->setText(store.typed());
    // The field's own clear button: Qt's looks its picture up in the
    // desktop's icon theme, which costs more than the rest of the window.
    QAction *clear = m_edit->addAction(glyphIcon(QStringLiteral("{clear}")), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("ClearSampleText"));
    clear->setToolTip(QStringLiteral("Clear"));
    clear->setVisible(!m_edit->text().isEmpty());
    connect(clear, &QAction::triggered, m_edit, &QLineEdit::clear);
    connect(m_edit, &QLineEdit::textChanged, clear, [clear](const QString &text) { clear->setVisible(!text.isEmpty()); });
    m_edit->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);

    // Every change, typed or not (clear, undo): the store ignores the text
    // it handed out itself.
    connect(m_edit, &QLineEdit::textChanged, &store, &SampleTextStore::setTyped);
    connect(&store, &SampleTextStore::typedChanged, this, &SampleTextField::showTyped);
}

void SampleTextField::addControl(QWidget *control)
{
    layout()->addWidget(control);
}

void SampleTextField::focusText()
{
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

bool SampleTextField::isSampleTextEdit(const QObject *object)
{
    return object && object->property(EditProperty).toBool();
}

void SampleTextField::showTyped(const QString &typed)
{
    // The field where it was typed already shows it (unless the store made
    // it fit: a pasted line break became a blank).
    if (m_edit->text() == typed)
        return;
    const int cursor = m_edit->cursorPosition();
    m_edit->setText(typed);
    m_edit->setCursorPosition(std::min(cursor, int(typed.size())));
}

bool SampleTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Esc has gone through the window's key preview already, which
            // shows the Installed list.
            Q_EMIT finished();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillmere
