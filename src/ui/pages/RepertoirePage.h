#pragma once

#include "base/CodePointSet.h"
#include "ui/pages/FaceFile.h"
#include "ui/pages/Page.h"
#include "unicode/CharacterInfo.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTimer;

namespace quillmere {

class IdleSteps;

class AlternatesStrip;
class CharacterNameIndex;
class RepertoireView;
class ShapingFace;

// The Characters tab: every character the current face has, by Unicode
// block in code order, each block whole (a code the face lacks is an empty
// cell). A list of the face's blocks with their counts, going to a code or
// a pasted character, a search by name, and the selected character's code,
// name, block, category and UTF-8 bytes. The face's characters come from
// fontconfig's character set; no font file is read.
class RepertoirePage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepertoirePage)

public:
    // The characters of the face fontconfig draws for a family in a style.
    using FaceCharacters = std::function<CodePointSet(const std::string &family, bool bold, bool italic)>;

    RepertoirePage(const PageContext &context, FaceCharacters faceCharacters);
    ~RepertoirePage() override;
    // Where the face's bytes come from, for the selected character's
    // alternates (read when a character is first selected in a face).
    void setFaceFiles(FaceFileSource source) { m_faceFiles = std::move(source); }
    [[nodiscard]] AlternatesStrip *alternatesStrip() const { return m_alternates; }

    // Shows the current face again (a new font, style or size).
    void refresh() override;
    // The application became active again: the cells take the keyboard.
    void takeFocus() override;
    // Puts the selected character on the clipboard as the character map does.
    void CopyCharacterExecute();
    // The character filter's text for the selected character; null when none.
    [[nodiscard]] QString filterText() const;
    [[nodiscard]] std::optional<char32_t> selected() const;
    [[nodiscard]] RepertoireView *view() const { return m_view; }
    // True for the go-to and name fields: the keypad's + and - type there.
    [[nodiscard]] static bool isTextField(const QObject *object);
    // Once the tab is left after drawing that many glyphs, the face's
    // engine is no longer held and Qt frees it, with its glyph cache (a CJK
    // face scrolled through holds tens of megabytes), when its font cache
    // next sheds unused engines: within half a minute. release (the freed
    // heap handed back to the system) then runs every everyMs, a few
    // times, while the tab stays left.
    static constexpr long ReleaseAfterGlyphs = 4096;
    static constexpr int ReleaseEveryMs = 10000;
    void setGlyphRelease(std::function<void()> release, long afterGlyphs = ReleaseAfterGlyphs,
                         int everyMs = ReleaseEveryMs);

protected:
    void shown() override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild(bool force);
    void showSections();
    void selectionChanged(int code);
    void goTo(const QString &text);
    void search(const QString &text);
    void blockChosen(int row);
    void setCellSize();
    void fitBlockList();
    void updateCopyCommand();
    void setMessage(const QString &text);
    // The glyphs the face can put in place of the character, under the details.
    void showAlternates(char32_t code);
    // Reads the face's layout tables for its alternates, once per face.
    void readShaping();

    FaceCharacters m_faceCharacters;
    QLineEdit *m_goTo;
    QLineEdit *m_find;
    QLabel *m_message;
    QListWidget *m_blockList;
    QSplitter *m_splitter;
    RepertoireView *m_view;
    QLabel *m_details;
    AlternatesStrip *m_alternates;
    FaceFileSource m_faceFiles;
    std::unique_ptr<ShapingFace> m_shaping; // the face drawn, for its layout tables
    bool m_shapingRead = false;             // read (or tried) since the face changed
    IdleSteps *m_shapingSteps;              // reads them while idle, before a key asks
    std::array<QLabel *, 2> m_panels{};

    QString m_family; // the family drawn, "" for none
    int m_style = -1;
    CodePointSet m_face;
    std::vector<BlockCoverage> m_blocks;
    std::vector<int> m_sectionBlocks; // the block (index into m_blocks) of each section shown
    std::unique_ptr<CharacterNameIndex> m_names; // built at the first search of a face
    std::function<void()> m_releaseGlyphs;
    long m_releaseAfter = ReleaseAfterGlyphs;
    QTimer *m_release; // after the tab is left
    int m_releasesLeft = 0;
};

} // namespace quillmere
