/*
 * Builds a scrolling column of controls for one font face and turns each edit into a change of a
 * private FaceSettings copy, announced by settingsChanged. showFace discards the previous controls
 * and builds new ones, so the widget pointers and axis rows held in members belong to the latest
 * build. Choosing a script refills the languages and the features, and choosing a language refills
 * the features. Axis edits go through setAxis, which keeps slider, number field and settings in
 * step, and edits end in changed().
 */
#include "ui/pages/FeaturesPanel.h"

#include "shaping/ShapingFace.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace quillmere {

namespace {

// Axis values on a slider: hundredths.
constexpr double SliderUnits = 100;

QString text(const std::string &utf8)
{
    // The length is passed along, so the conversion does not stop at a null byte inside the
    // string.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString number(double value)
{
    return text(plainNumber(value));
}

QLabel *wrappedLabel(const QString &words)
{
    auto *label = new QLabel(words);
    label->setWordWrap(true);
    // Names come out of the font file: with QLabel's automatic format a name such as "<b>Alt</b>"
    // would be drawn as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

FeaturesPanel::FeaturesPanel(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("FeaturesPanel"));
    setAccessibleName(QStringLiteral("Features and axes"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumWidth(260);
}

void FeaturesPanel::showFace(const ShapingFace *face, const FaceSettings &settings, const QString &caption,
                             const std::string &textScript, const QString &notice)
{
    // Only the pointer is kept. The handlers read instances, scripts and features through it
    // later, so the face must live until the next showFace.
    m_face = face;
    m_settings = settings;
    m_textScript = textScript;
    // These point into the content deleted below. Where only a notice is shown they stay null,
    // which makes fillFeatures return at once and changed() skip the button.
    m_axes.clear();
    m_script = m_language = nullptr;
    m_features = nullptr;
    m_copyCss = nullptr;
    // takeWidget hands ownership back, and deleting the content takes its child controls and their
    // connections with it. On the first call there is no widget, and deleting null does nothing. A
    // call from inside a settingsChanged handler would delete the control whose signal is still
    // being delivered.
    delete takeWidget();
    m_content = new QWidget;
    auto *layout = new QVBoxLayout(m_content);
    auto *title = wrappedLabel(caption);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    if (!notice.isEmpty() || !face) {
        auto *label = wrappedLabel(notice);
        label->setObjectName(QStringLiteral("FeaturesNotice"));
        layout->addWidget(label);
    }
    // A notice wins over the face: with both given, no controls are built.
    if (face && notice.isEmpty()) {
        addAxes(layout);
        addScripts(layout);
        m_features = new QWidget;
        m_features->setObjectName(QStringLiteral("FeatureGroups"));
        // The layout installs itself on the widget, so no pointer is kept; fillFeatures reaches it
        // through m_features->layout().
        new QVBoxLayout(m_features);
        m_features->layout()->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_features);
        fillFeatures();
        m_copyCss = new QPushButton(QStringLiteral("Copy as CSS"));
        m_copyCss->setObjectName(QStringLiteral("CopyCss"));
        m_copyCss->setToolTip(QStringLiteral("Copy font-feature-settings and font-variation-settings "
                                             "for what differs from the defaults"));
        // The CSS is made at the click from the settings of that moment, not from those given to
        // showFace.
        connect(m_copyCss, &QPushButton::clicked, this,
                [this] { QGuiApplication::clipboard()->setText(text(cssFor(m_settings))); });
        m_copyCss->setEnabled(!cssFor(m_settings).empty());
        layout->addWidget(m_copyCss, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    setWidget(m_content);
    // As wide as the controls need, beside the vertical scroll bar, but
    // never more than a third of the screen (a font may name a stylistic set
    // at any length): a longer name scrolls.
    const int wanted = m_content->sizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    const int most = screen() ? screen()->availableGeometry().width() / 3 : 420;
    // On a screen 1920 wide the limit is 640, so a wanted 700 becomes 640. On one 600 wide a third
    // is 200; the inner max lifts the limit to 260, because std::clamp needs its upper bound to be
    // no less than its lower.
    setMinimumWidth(std::clamp(wanted, 260, std::max(260, most)));
}

// Adds one row per axis in the face's own order. A row's index in m_axes is thus the axis's index
// in the face, which the handlers and the instances' coordinates rely on.
void FeaturesPanel::addAxes(QVBoxLayout *layout)
{
    const std::vector<FaceAxis> &axes = m_face->axes();
    if (axes.empty())
        return;
    auto *box = new QGroupBox(QStringLiteral("Axes"));
    box->setObjectName(QStringLiteral("AxesBox"));
    auto *form = new QVBoxLayout(box);
    if (!m_face->instances().empty()) {
        auto *instances = new QComboBox;
        instances->setObjectName(QStringLiteral("NamedInstances"));
        instances->setAccessibleName(QStringLiteral("Named instance"));
        instances->addItem(QStringLiteral("Named instance…"));
        for (const FaceInstance &instance : m_face->instances())
            instances->addItem(text(instance.name));
        // activated comes from a person's choice and not from setCurrentIndex, so going back to
        // the heading entry below does not run this again, and the same instance can be picked
        // twice in a row.
        connect(instances, &QComboBox::activated, this, [this, instances](int index) {
            if (index <= 0)
                return;
            // Entry 0 is the heading, so the instances are shifted by one: entry 3 is
            // instances()[2].
            const FaceInstance &instance = m_face->instances()[std::size_t(index - 1)];
            for (std::size_t i = 0; i < m_axes.size() && i < instance.coordinates.size(); ++i)
                setAxis(i, instance.coordinates[i]);
            instances->setCurrentIndex(0);
            changed();
        });
        form->addWidget(instances);
    }
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const FaceAxis &axis = axes[i];
        // An axis without an entry in the settings stands at its default.
        const double value = m_settings.variations.count(axis.tag) ? m_settings.variations.at(axis.tag)
                                                                    : axis.defaultValue;
        const QString name = text(axis.name) + QStringLiteral(" (") + text(axis.tag) + QLatin1Char(')')
                             + (axis.hidden ? QStringLiteral(", hidden") : QString());
        auto *label = wrappedLabel(name + QStringLiteral("\n") + number(axis.minimum) + QStringLiteral(" to ")
                                   + number(axis.maximum) + QStringLiteral(", default ") + number(axis.defaultValue));
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("AxisSlider_") + text(axis.tag));
        slider->setAccessibleName(name);
        // QSlider holds whole numbers: an axis from 62.5 to 100 runs from 6250 to 10000.
        slider->setRange(int(std::lround(axis.minimum * SliderUnits)), int(std::lround(axis.maximum * SliderUnits)));
        slider->setSingleStep(int(SliderUnits));
        // A page is a tenth of the axis but at least one unit: 100 to 900 gives 8000, a step of
        // 80, while 0 to 1 would give 10 and is raised to 100.
        slider->setPageStep(int(std::max(SliderUnits, (axis.maximum - axis.minimum) * SliderUnits / 10)));
        slider->setValue(int(std::lround(value * SliderUnits)));
        auto *field = new QDoubleSpinBox;
        field->setObjectName(QStringLiteral("AxisValue_") + text(axis.tag));
        field->setAccessibleName(name);
        // Two decimals match the slider's hundredths. They are set before the range and the value,
        // which the spin box rounds to them.
        field->setDecimals(2);
        field->setRange(axis.minimum, axis.maximum);
        field->setValue(value);
        // A typed number is reported when it is finished, so typing 650 does not set 6 and 65 on
        // the way.
        field->setKeyboardTracking(false);
        label->setBuddy(slider);
        auto *row = new QHBoxLayout;
        row->addWidget(slider, 1);
        row->addWidget(field);
        form->addWidget(label);
        form->addLayout(row);
        m_axes.push_back({slider, field, axis.defaultValue, axis.tag});
        // Connected after the first values are set, so that showing a face does not count as an
        // edit.
        connect(slider, &QSlider::valueChanged, this, [this, i](int v) {
            setAxis(i, v / SliderUnits);
            changed();
        });
        connect(field, &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
            setAxis(i, v);
            changed();
        });
    }
    auto *reset = new QPushButton(QStringLiteral("Default"));
    reset->setObjectName(QStringLiteral("AxesDefault"));
    reset->setToolTip(QStringLiteral("Set every axis to its default"));
    // All rows are set first and changed() runs once, so listeners get one signal for the whole
    // reset.
    connect(reset, &QPushButton::clicked, this, [this] {
        for (std::size_t i = 0; i < m_axes.size(); ++i)
            setAxis(i, m_axes[i].defaultValue);
        changed();
    });
    form->addWidget(reset, 0, Qt::AlignLeft);
    layout->addWidget(box);
}

void FeaturesPanel::setAxis(std::size_t row, double value)
{
    const AxisRow &axis = m_axes[row];
    // Unblocked, each setValue would run its own handler, which calls setAxis again and announces
    // a change for every step.
    const QSignalBlocker sliderQuiet(axis.slider), fieldQuiet(axis.field);
    axis.slider->setValue(int(std::lround(value * SliderUnits)));
    axis.field->setValue(value);
    // The value is read back from the field, which has limited it to the axis's range and rounded
    // it: 1000 on an axis ending at 900 is stored as 900.
    m_settings.setAxis(axis.tag, axis.field->value(), axis.defaultValue);
}

void FeaturesPanel::addScripts(QVBoxLayout *layout)
{
    const std::vector<ScriptSystems> &scripts = m_face->scripts();
    if (scripts.empty())
        return;
    auto *box = new QGroupBox(QStringLiteral("Script and language"));
    auto *form = new QFormLayout(box);
    m_script = new QComboBox;
    m_script->setObjectName(QStringLiteral("ScriptChoice"));
    // The empty data stands for no chosen script, the same as an empty script in the settings;
    // fillLanguages and fillFeatures then use m_textScript.
    m_script->addItem(m_textScript.empty() ? QStringLiteral("The text's own")
                                           : QStringLiteral("The text's own (") + text(m_textScript) + QLatin1Char(')'),
                      QString());
    // The sample's own script first, then the rest in tag order.
    std::vector<std::string> order;
    if (!m_textScript.empty())
        order.push_back(m_textScript);
    for (const ScriptSystems &system : scripts)
        if (system.script != m_textScript)
            order.push_back(system.script);
    // The sample's script is offered even where the face does not list it.
    for (const std::string &tag : order)
        m_script->addItem(text(tag), text(tag));
    // findData gives -1 for a tag that is not in the list, which becomes the first entry.
    m_script->setCurrentIndex(std::max(0, m_script->findData(text(m_settings.script))));
    m_language = new QComboBox;
    m_language->setObjectName(QStringLiteral("LanguageChoice"));
    form->addRow(QStringLiteral("Script:"), m_script);
    form->addRow(QStringLiteral("Language:"), m_language);
    fillLanguages();
    connect(m_script, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        m_settings.script = m_script->currentData().toString().toStdString();
        // Languages are listed per script, so the old choice is dropped before the two refills
        // read the settings.
        m_settings.language.clear();
        fillLanguages();
        fillFeatures();
        changed();
    });
    connect(m_language, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        m_settings.language = m_language->currentData().toString().toStdString();
        fillFeatures();
        changed();
    });
    layout->addWidget(box);
}

void FeaturesPanel::fillLanguages()
{
    // Clearing and filling the box emit currentIndexChanged. Without the flag its handler would
    // overwrite the stored language with an empty one before the lookup below reads it.
    m_filling = true;
    m_language->clear();
    m_language->addItem(QStringLiteral("Default"), QString());
    const std::string script = m_settings.script.empty() ? m_textScript : m_settings.script;
    // A tag padded with spaces is shown trimmed, but the item's data keeps it whole, as the
    // lookups compare full tags.
    for (const ScriptSystems &system : m_face->scripts())
        if (system.script == script)
            for (const std::string &language : system.languages)
                m_language->addItem(text(language).trimmed(), text(language));
    m_language->setCurrentIndex(std::max(0, m_language->findData(text(m_settings.language))));
    m_language->setEnabled(m_language->count() > 1);
    m_filling = false;
}

void FeaturesPanel::fillFeatures()
{
    if (!m_features)
        return;
    // takeAt passes the item to the caller but does not delete its widget, so both are deleted
    // here.
    while (QLayoutItem *item = m_features->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The features of the system that shapes the text: the one chosen, or
    // the sample's own script's; every feature where the face has neither.
    const std::string script = m_settings.script.empty() ? m_textScript : m_settings.script;
    std::vector<FaceFeature> features = m_face->features(script, m_settings.language);
    if (features.empty())
        features = m_face->features();
    if (features.empty()) {
        m_features->layout()->addWidget(wrappedLabel(QStringLiteral("This face has no layout features.")));
        return;
    }
    // The map puts the boxes in the order of the FeatureGroup values. Its pointers lead into the
    // local features vector, which must not change while they are in use.
    std::map<FeatureGroup, std::vector<const FaceFeature *>> groups;
    for (const FaceFeature &feature : features)
        groups[feature.group].push_back(&feature);
    for (const auto &[group, members] : groups) {
        const std::string_view title = featureGroupName(group);
        auto *box = new QGroupBox(QString::fromLatin1(title.data(), qsizetype(title.size())));
        auto *column = new QVBoxLayout(box);
        for (const FaceFeature *feature : members) {
            auto *check = new QCheckBox(text(feature->label()));
            check->setObjectName(QStringLiteral("Feature_") + text(feature->tag));
            const auto chosen = m_settings.features.find(feature->tag);
            check->setChecked(chosen != m_settings.features.end() ? chosen->second : feature->onByDefault);
            if (feature->onByDefault)
                check->setToolTip(QStringLiteral("On by default"));
            // Tag and default are captured by value, because the feature itself is gone once this
            // method returns.
            connect(check, &QCheckBox::toggled, this, [this, tag = feature->tag, on = feature->onByDefault](bool checked) {
                m_settings.setFeature(tag, checked, on);
                changed();
            });
            column->addWidget(check);
        }
        m_features->layout()->addWidget(box);
    }
}

void FeaturesPanel::changed()
{
    if (m_copyCss)
        m_copyCss->setEnabled(!cssFor(m_settings).empty());
    // Sent last, so a listener that calls settings() gets the finished edit.
    Q_EMIT settingsChanged();
}

} // namespace quillmere
