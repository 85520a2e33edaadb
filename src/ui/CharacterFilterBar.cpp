#include "ui/CharacterFilterBar.h"

#include "base/CharacterQuery.h"
#include "fontlist/FamilyCoverage.h"
#include "fontlist/ShownRows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <mutex>
#include <thread>

namespace quillmere {

namespace {

// The text as code points. A half of a surrogate pair without its other
// half (pasted from broken text) stays as it is, to be reported.
std::u32string codePoints(const QString &text)
{
    std::u32string codes;
    codes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codes.push_back(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            codes.push_back(c.unicode());
        }
    }
    return codes;
}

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

// The gatherings run one at a time, each on a thread that nobody waits
// for: a strip that goes (the program closes) drops what they would bring.
struct CharacterFilterBar::Workers
{
    std::mutex one;           // held by the gathering that runs
    std::mutex post;          // guards bar
    CharacterFilterBar *bar;  // null once the strip is gone
};

CharacterFilterBar::CharacterFilterBar(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit)
    , m_message(new MessageLabel)
    , m_workers(std::make_shared<Workers>())
{
    m_workers->bar = this;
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
    auto *closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("ButtonCharactersClose"));
    closeButton->setText(QStringLiteral("×"));
    closeButton->setToolTip(QStringLiteral("Show every family"));
    closeButton->setAccessibleName(QStringLiteral("Close the character filter"));
    connect(closeButton, &QToolButton::clicked, this, [this] {
        close();
        Q_EMIT finished();
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_message, 2);
    layout->addWidget(closeButton);

    connect(m_edit, &QLineEdit::textChanged, this, &CharacterFilterBar::textChanged);
    m_edit->installEventFilter(this);
    hide();
}

CharacterFilterBar::~CharacterFilterBar()
{
    // A gathering still running finds no strip to hand its result to.
    const std::lock_guard lock(m_workers->post);
    m_workers->bar = nullptr;
}

bool CharacterFilterBar::isFilterEdit(const QObject *object)
{
    return object && qobject_cast<const CharacterFilterBar *>(object->parent())
           && object->objectName() == QLatin1String("EditCharacters");
}

void CharacterFilterBar::setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue)
{
    m_catalogue = std::move(catalogue);
    ++m_generation;
    m_coverage.reset();
    // A filter in use is run again over the new families' characters; until
    // then the list keeps the families it showed.
    if (isFiltering() || m_pending != 0)
        gather();
}

void CharacterFilterBar::open(const QString &text)
{
    show();
    if (!text.isNull())
        m_edit->setText(text);
    m_edit->setFocus(Qt::ShortcutFocusReason);
    if (text.isNull())
        m_edit->selectAll();
}

void CharacterFilterBar::close()
{
    m_edit->clear(); // every row again, unless the sample text narrows them
    hide();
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
        if (m_pending == 0)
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
    const int generation = m_generation;
    m_pending = generation;
    // A newer catalogue's gathering waits behind the one that runs.
    std::thread([workers = m_workers, job = std::move(job), catalogue = m_catalogue, generation] {
        const std::lock_guard one(workers->one);
        std::shared_ptr<const FamilyCoverage> coverage = FamilyCoverage::build(catalogue, job.gather(), job.defaultFamily);
        const std::lock_guard post(workers->post);
        if (CharacterFilterBar *bar = workers->bar) {
            QMetaObject::invokeMethod(bar, [bar, generation, coverage] { bar->coverageReady(generation, coverage); },
                                      Qt::QueuedConnection);
        }
    }).detach();
}

void CharacterFilterBar::coverageReady(int generation, std::shared_ptr<const FamilyCoverage> coverage)
{
    if (generation != m_generation)
        return; // an older catalogue's; the current one's is on its way
    m_pending = 0;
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
    std::vector<int> rows = m_coverage->rowsWithAll(wanted);
    m_message->setText(rows.empty() ? QStringLiteral("No family has all of them") : QString());
    Q_EMIT rowsChanged(std::make_shared<const ShownRows>(std::move(rows), m_coverage->count()));
}

bool CharacterFilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The filter stays; an empty strip goes.
            if (m_edit->text().isEmpty())
                hide();
            Q_EMIT finished();
            return true;
        }
    } else if (watched == m_edit && event->type() == QEvent::FocusOut && m_edit->text().isEmpty()) {
        hide(); // opened and left unused
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillmere
