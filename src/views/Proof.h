#pragma once

// A proof of fonts on paper or in a PDF: a list of families, each with
// its sample at three sizes, or one family with the Zoom ladder, every
// character by block and the Info facts. Painted on any paged device (a
// printer, a PDF writer) in the current style and colours; what goes on
// which page is ProofLayout's.

#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QLocale;
class QPagedPaintDevice;

namespace quillmere {

struct ProofFace
{
    QString name;   // the family as shown in the lists
    QFont font;     // the face drawn, with no fallback to other fonts
    QString sample; // what its row draws
    bool installed = true; // false: a name of the Selected list not installed here
    // The face does not allow embedding (OS/2 fsType): its text is drawn
    // as outlines, and the proof says so.
    bool outlines = false;
};

// The look of every page.
struct ProofLook
{
    QFont uiFont;  // names, headings, labels and the footer
    QColor text = Qt::black;
    QColor background = Qt::white;
    QString program = QStringLiteral("Quillmere");
    QString date;  // as the footer gives it, in the person's locale
};

struct ListProof
{
    QString title;
    std::vector<ProofFace> families;
    std::array<int, 3> sizes{12, 18, 28}; // points
};

struct FamilyProof
{
    ProofFace face;
    std::vector<int> ladder; // the Zoom tab's sizes, points
    struct Block
    {
        QString name;
        std::vector<char32_t> codes; // the face's characters in the block, ascending
    };
    std::vector<Block> blocks;
    struct InfoLine
    {
        QString text;
        bool heading = false;
    };
    std::vector<InfoLine> info;
};

// Told how far the painting is (done of total steps); false cancels it.
using ProofProgress = std::function<bool(long long done, long long total)>;

// Paints the proof on device, which is begun and ended here. False when
// progress cancelled it or the device could not be painted on.
bool paintProof(QPagedPaintDevice &device, const ListProof &proof, const ProofLook &look,
                   const ProofProgress &progress = {});
bool paintProof(QPagedPaintDevice &device, const FamilyProof &proof, const ProofLook &look,
                   const ProofProgress &progress = {});

// The paper of locale: US Letter where that is the local paper, else A4.
[[nodiscard]] QPageSize::PageSizeId localPaperSize(const QLocale &locale);

// The notes of a face drawn as outlines, and of a name not installed.
[[nodiscard]] QString outlinesNote();
[[nodiscard]] QString notInstalledNote();

} // namespace quillmere
