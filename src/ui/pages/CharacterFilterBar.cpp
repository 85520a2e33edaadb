#include "ui/pages/CharacterFilterBar.h"
#include "ui/application/TextInput.h"

#include "base/CharacterQuery.h"
#include "fontlist/FamilyCoverage.h"
#include "fontlist/ShownRows.h"
#include "platform/fontconfig/FontconfigSource.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

// The message beside the field: it takes the room the field leaves and is
// cut short with an ellipsis when longer; the whole text stays its text
// (a screen reader reads it all).
class MessageLabel final : public QLabel
{
public:
    MessageLabel()
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    [[nodiscard]] QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

} // namespace

CharacterFilterBar::CharacterFilterBar(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit)
    , m_message(new MessageLabel)
    , m_languageBox(new QComboBox)
    , m_monospaced(new QCheckBox(QStringLiteral("&Monospaced only")))
    , m_gatherer(new CoverageGatherer(this))
{
    connect(m_gatherer, &CoverageGatherer::gathered, this, &CharacterFilterBar::coverageReady);
    setObjectName(QStringLiteral("PanelCharacters"));
    setAccessibleName(QStringLiteral("Character filter"));
    auto *label = new QLabel(QStringLiteral("&Has characters:"));
    label->setObjectName(QStringLiteral("LabelCharacters"));
    label->setBuddy(m_edit);
    m_edit->setObjectName(QStringLiteral("EditCharacters"));
    m_edit->setPlaceholderText(QStringLiteral("€ or U+20AC"));
    m_edit->setAccessibleName(QStringLiteral("Characters the fonts must have"));
    m_edit->setAccessibleDescription(
        QStringLiteral("Lists only the families that have every character typed. U+ and a hexadecimal code stands "
                       "for a character; blanks and commas separate. Enter or Escape returns to the list."));
    m_message->setObjectName(QStringLiteral("LabelCharactersMessage"));
    m_message->setAccessibleName(QStringLiteral("Character filter message"));
    auto *languageLabel = new QLabel(QStringLiteral("&Language:"));
    languageLabel->setObjectName(QStringLiteral("LabelLanguage"));
    languageLabel->setBuddy(m_languageBox);
    m_languageBox->setObjectName(QStringLiteral("ComboLanguage"));
    m_languageBox->setEditable(true);
    m_languageBox->setInsertPolicy(QComboBox::NoInsert);
    m_languageBox->setMinimumContentsLength(12);
    m_languageBox->lineEdit()->setPlaceholderText(QStringLiteral("Any"));
    m_languageBox->setAccessibleName(QStringLiteral("Language the fonts must support"));
    m_languageBox->setAccessibleDescription(
        QStringLiteral("Lists only the families that fontconfig says support the language: choose it, or type its "
                       "name or code (hu, ru, hi, ja)."));
    m_languageBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_languageBox->completer()->setFilterMode(Qt::MatchContains);
    m_languageBox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_monospaced->setObjectName(QStringLiteral("CheckMonospaced"));
    m_monospaced->setAccessibleDescription(QStringLiteral("Lists only the families whose faces are all monospaced"));
    auto *closeButton = m_closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("ButtonCharactersClose"));
    closeButton->setText(QStringLiteral("×"));
    closeButton->setToolTip(QStringLiteral("Show every family"));
    closeButton->setAccessibleName(QStringLiteral("Close the character filter"));
    connect(closeButton, &QToolButton::clicked, this, [this] {
        close();
        Q_EMIT finished();
    });

    // The characters and the message take the first line, the language and
    // the spacing the second: the message keeps the room it needs. The
    // close button ends the strip at its right, beside both lines, so that
    // it comes last to the eye as to the Tab key.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *first = new QHBoxLayout;
    first->addWidget(label);
    first->addWidget(m_edit, 1);
    first->addWidget(m_message, 2);
    auto *second = new QHBoxLayout;
    second->addWidget(languageLabel);
    second->addWidget(m_languageBox);
    second->addWidget(m_monospaced);
    second->addStretch(1);
    lines->addLayout(first);
    lines->addLayout(second);
    layout->addLayout(lines, 1);
    layout->addWidget(closeButton, 0, Qt::AlignVCenter);
    setTabOrder(m_edit, m_languageBox);
    setTabOrder(m_languageBox, m_monospaced);
    setTabOrder(m_monospaced, closeButton);

    connect(m_edit, &QLineEdit::textChanged, this, &CharacterFilterBar::textChanged);
    connect(m_languageBox, &QComboBox::editTextChanged, this, &CharacterFilterBar::languageChanged);
    connect(m_monospaced, &QCheckBox::toggled, this, [this](bool on) {
        m_monospacedOnly = on;
        filterRows();
    });
    // The language box keeps the focus and hands its keys to its line edit
    // itself: the keys are watched where they arrive, on the box.
    for (QWidget *field : {static_cast<QWidget *>(m_edit), static_cast<QWidget *>(m_languageBox),
                           static_cast<QWidget *>(m_monospaced)})
        field->installEventFilter(this);
    hide();
}

CharacterFilterBar::~CharacterFilterBar() = default;

bool CharacterFilterBar::isFilterEdit(const QObject *object)
{
    return object && qobject_cast<const CharacterFilterBar *>(object->parent())
           && (object->objectName() == QLatin1String("EditCharacters")
               || object->objectName() == QLatin1String("ComboLanguage"));
}

void CharacterFilterBar::placeInTabOrder(QWidget *before, QWidget *after)
{
    setTabOrder(before, m_edit);
    setTabOrder(m_closeButton, after);
}

void CharacterFilterBar::setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue)
{
    m_catalogue = std::move(catalogue);
    m_coverage.reset();
    // The old families' characters are of no use any more. A filter in use
    // is run again over the new ones; until then the list keeps the
    // families it showed.
    const bool gathering = m_gatherer->isGathering();
    m_gatherer->cancel();
    if (isFiltering() || gathering)
        gather();
}

void CharacterFilterBar::open(const QString &text)
{
    fillLanguages();
    show();
    if (!text.isNull())
        m_edit->setText(text);
    m_edit->setFocus(Qt::ShortcutFocusReason);
    if (text.isNull())
        m_edit->selectAll();
}

void CharacterFilterBar::close()
{
    // Every row again, unless the sample text narrows them.
    const QSignalBlocker language(m_languageBox);
    const QSignalBlocker monospaced(m_monospaced);
    m_languageBox->setEditText(QString());
    m_languageBox->setCurrentIndex(-1);
    m_languageBox->setEditText(QString());
    m_monospaced->setChecked(false);
    m_language.clear();
    m_monospacedOnly = false;
    if (m_edit->text().isEmpty())
        filterRows();
    else
        m_edit->clear();
    hide();
}

void CharacterFilterBar::fillLanguages()
{
    if (m_languageBox->count() > 0)
        return;
    const QSignalBlocker blocker(m_languageBox);
    m_languageChoices = languageChoices(FontconfigSource::languageCodes());
    for (const LanguageChoice &choice : m_languageChoices)
        m_languageBox->addItem(QString::fromStdString(choiceLabel(choice)), QString::fromStdString(choice.code));
    m_languageBox->setCurrentIndex(-1);
    m_languageBox->setEditText(QString());
}

void CharacterFilterBar::languageChanged(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_language.clear();
        filterRows();
        return;
    }
    // The list shows "Name (code)"; a name alone or a code is read too.
    const std::string code = findLanguage(text.toStdString(), m_languageChoices);
    if (code.empty()) {
        // The list stays as the last language it knew made it.
        m_message->setText(QStringLiteral("No language \u201C%1\u201D: choose one from the list or type its code")
                               .arg(text.trimmed().left(40)));
        return;
    }
    m_language.assign(code);
    filterRows();
}

bool CharacterFilterBar::inUse() const
{
    return !m_edit->text().isEmpty() || !m_language.empty() || m_monospacedOnly
           || isAncestorOf(QApplication::focusWidget());
}

void CharacterFilterBar::textChanged(const QString &text)
{
    const CharacterQuery query = parseCharacterQuery(codePoints(text));
    if (!query.ok()) {
        // The list stays as the last sound text made it.
        m_message->setText(QString::fromStdString(query.error));
        return;
    }
    m_wanted = query.characters;
    filterRows();
}

void CharacterFilterBar::setSampleText(const QString &text)
{
    CodePointSet wanted;
    for (const char32_t code : codePoints(text)) {
        // A blank draws nothing, whichever font it is in.
        if (!QChar::isSpace(code))
            wanted.add(code);
    }
    if (wanted == m_sampleWanted)
        return;
    m_sampleWanted = std::move(wanted);
    filterRows();
}

void CharacterFilterBar::filterRows()
{
    if (!isFiltering()) {
        m_message->clear();
        Q_EMIT rowsChanged(nullptr);
        return;
    }
    if (!m_coverage) {
        m_message->setText(QStringLiteral("Reading the characters of the installed fonts…"));
        if (!m_gatherer->isGathering())
            gather();
        return;
    }
    apply();
}

void CharacterFilterBar::gather()
{
    if (!m_source || !m_catalogue)
        return;
    CoverageJob job = m_source();
    if (!job.gather)
        return;
    m_gatherer->start(m_catalogue, std::move(job));
}

void CharacterFilterBar::coverageReady(std::shared_ptr<const FamilyCoverage> coverage)
{
    m_coverage = std::move(coverage);
    filterRows();
    // Text the strip cannot read is still said; the last sound text filters.
    if (const CharacterQuery query = parseCharacterQuery(codePoints(m_edit->text())); !query.ok())
        m_message->setText(QString::fromStdString(query.error));
}

void CharacterFilterBar::apply()
{
    CodePointSet wanted = m_wanted;
    wanted.unite(m_sampleWanted);
    std::vector<int> rows = m_coverage->rowsMatching(FamilyFilter{std::move(wanted), m_language, m_monospacedOnly});
    m_message->setText(rows.empty() ? QStringLiteral("No family has all of them") : QString());
    Q_EMIT rowsChanged(std::make_shared<const ShownRows>(std::move(rows), m_coverage->count()));
}

bool CharacterFilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // In the language's list Enter and Esc are the list's own.
        const bool listOpen = watched == m_languageBox && m_languageBox->completer()->popup()->isVisible();
        if (!listOpen && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The filter stays; an empty strip goes.
            if (m_edit->text().isEmpty() && m_language.empty() && !m_monospacedOnly)
                hide();
            Q_EMIT finished();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !inUse()
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        hide(); // opened and left unused (a list or menu of its own opening is no leaving)
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillmere
