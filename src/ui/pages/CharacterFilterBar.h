#pragma once

#include "base/CodePointSet.h"
#include "fontlist/CoverageGatherer.h"
#include "unicode/LanguageNames.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace quillmere {

class FamilyCatalogue;
class FamilyCoverage;
class ShownRows;

// The strip over the Installed list where a person types or pastes the
// characters a family must have ("€", "U+20AC", "αβγ"). It reads the text
// (CharacterQuery), gathers the families' characters on a worker the first
// time it is used (nothing at start-up), and hands the rows that have them
// all, and the sample text's when asked, to the page (rowsChanged; null when
// no character is asked for: every row). Text it cannot read is said next
// to it, and the list stays as it was. A language (chosen, or typed by name
// or code) and "Monospaced only" narrow the rows further, with the
// characters.
class CharacterFilterBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharacterFilterBar)

public:
    explicit CharacterFilterBar(QWidget *parent = nullptr);
    ~CharacterFilterBar() override;

    void setCoverageSource(std::function<CoverageJob()> source) { m_source = std::move(source); }
    // The catalogue the list shows; a new one is gathered for again when
    // the filter is in use.
    void setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue);
    // Shows the strip with the focus in its text; text, when given,
    // replaces what is there.
    void open(const QString &text = {});
    // Empties the text (every row again, unless the sample text narrows
    // them) and hides the strip.
    void close();
    // The characters of a sample text that the families must have as well
    // (blanks aside); an empty text asks for none.
    void setSampleText(const QString &text);
    [[nodiscard]] bool isFiltering() const
    {
        return !m_wanted.empty() || !m_sampleWanted.empty() || !m_language.empty() || m_monospacedOnly;
    }
    [[nodiscard]] QLineEdit *edit() const { return m_edit; }
    // True for the strip's text fields (the characters, the language): the
    // keypad's + and - type there.
    [[nodiscard]] static bool isFilterEdit(const QObject *object);
    // Puts the strip's controls, in the order they are read, between two
    // controls of the page in the Tab order.
    void placeInTabOrder(QWidget *before, QWidget *after);
    // True while the families' characters are being gathered.
    [[nodiscard]] bool isGathering() const { return m_gatherer->isGathering(); }

Q_SIGNALS:
    void rowsChanged(std::shared_ptr<const quillmere::ShownRows> rows);
    // Enter or Esc: the list takes the keyboard back.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged(const QString &text);
    void languageChanged(const QString &text);
    void fillLanguages();
    // True while any part of the strip asks for something, or has the focus.
    [[nodiscard]] bool inUse() const;
    // Hands the rows for the strip's characters and the sample's together.
    void filterRows();
    void gather();
    void coverageReady(std::shared_ptr<const FamilyCoverage> coverage);
    void apply();

    QLineEdit *m_edit;
    QLabel *m_message;
    QComboBox *m_languageBox;
    QCheckBox *m_monospaced;
    QToolButton *m_closeButton = nullptr;
    std::function<CoverageJob()> m_source;
    std::shared_ptr<const FamilyCatalogue> m_catalogue;
    std::shared_ptr<const FamilyCoverage> m_coverage; // for m_catalogue once gathered
    CodePointSet m_wanted;       // the strip's text
    CodePointSet m_sampleWanted; // the sample text's
    std::string m_language;      // fontconfig's code of the language asked for; empty: any
    bool m_monospacedOnly = false;
    // The languages the list offers, as its items are (each item's data is
    // the code): what a typed name or code is looked up in.
    std::vector<LanguageChoice> m_languageChoices;
    CoverageGatherer *m_gatherer;
};

} // namespace quillmere
