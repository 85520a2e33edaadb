// A proof of the fonts, printed or saved as PDF: which families it
// shows, their faces and samples as the window draws them, and the dialogs.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontinfo/FaceFacts.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"
#include "fontlist/ShownRows.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PreadSource.h"
#include "ui/application/UserPrompts.h"
#include "ui/pages/InfoPage.h"
#include "ui/pages/ListPage.h"
#include "ui/windows/OpenedFacesModel.h"
#include "unicode/CharacterInfo.h"
#include "views/Proof.h"
#include "views/ZoomDocument.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace quillmere {

namespace {

// OS/2 fsType: only "Restricted License" embedding (bit 1) forbids a PDF
// to carry the outlines; a font that also sets a more permissive bit, as
// fonts before version 3 of the table may, allows the most permissive.
// "Bitmap embedding only" (bit 9) allows no outlines either.
bool embeddingRestricted(std::uint16_t fsType)
{
    // With 0x0002 alone the first test holds and the font is restricted. With 0x0006 the bit
    // 0x0004 is a more permissive one, so it is not. With 0x0204 the second test holds whatever
    // the other bits say.
    return ((fsType & 0x0002) != 0 && (fsType & 0x000C) == 0) || (fsType & 0x0200) != 0;
}

// The progress of a long proof in a dialog that can cancel: it shows
// once the proof has taken delayMs and is redrawn at most every 50 ms.
class ProgressShown
{
public:
    ProgressShown(QWidget *parent, int delayMs)
        : m_dialog(QStringLiteral("Writing the proof\u2026"), QStringLiteral("Cancel"), 0, 1, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("Proof"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(delayMs);
        // A value equal to the maximum would otherwise reset the dialog, and with auto close hide
        // it too. It stays up until this object is destroyed.
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setValue(0);
        m_clock.start();
    }
    // Returns false once the person has cancelled, which the painting code takes as the request to
    // stop. Setting a value on a modal dialog also runs pending events, and that is how a click on
    // Cancel gets noticed during the painting.
    bool step(long long done, long long total)
    {
        // The first call always passes, to replace the placeholder maximum of 1, and so does the
        // last, to show the full bar. A call 30 ms after a redraw only reads the cancel flag.
        if (m_first || m_clock.elapsed() >= 50 || done == total) {
            m_first = false;
            m_clock.restart();
            // The maximum goes first, so that the new value lies within the range. Both are cut to
            // INT_MAX because the dialog counts in int.
            m_dialog.setMaximum(int(std::min<long long>(total, INT_MAX)));
            m_dialog.setValue(int(std::min<long long>(done, INT_MAX)));
        }
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
    bool m_first = true;
};

} // namespace

TFormDrumo::ProofKind TFormDrumo::defaultProofKind() const
{
    if (currentPage() == m_selectedPage)
        return ProofKind::SelectedList;
    // Filtered is chosen on the same condition under which ProofExecute offers that option, so the
    // default always has a button to check.
    if (currentPage() == m_installedPage && m_cursor->shownInstalled())
        return ProofKind::Filtered;
    return ProofKind::CurrentFamily;
}

// The names come back as copies in the order of their source. An empty result is valid:
// paintProofOn then paints a list without families, or the notice of the empty Selected list.
std::vector<std::string> TFormDrumo::proofFamilies(ProofKind kind) const
{
    switch (kind) {
    case ProofKind::SelectedList:
        return m_selectedFonts.entries();
    case ProofKind::Filtered: {
        std::vector<std::string> names;
        if (const auto &shown = m_cursor->shownInstalled()) {
            // The rows are indexes into the whole installed list, not positions among the rows
            // shown, so each one can be looked up directly.
            for (const int row : shown->rows())
                names.push_back(m_installedFamilies->name(row));
        }
        return names;
    }
    case ProofKind::CurrentFamily:
        if (m_cursor->hasFont())
            return {m_cursor->CurrentFontName()};
        return {};
    }
    return {};
}

// An opened file is asked before fontconfig, the same precedence as in faceFileOf. The answer is
// false when no file is found or it cannot be opened.
bool TFormDrumo::restrictsEmbedding(const std::string &family) const
{
    // The facts of the face drawn: the opened file's own, or the file
    // fontconfig matches for the family in the current style.
    if (const int row = m_openedFonts->faceNamed(family); row >= 0) {
        const OpenedFace &face = m_openedFonts->faces().at(std::size_t(row));
        const OpenedFontFile &file = m_openedFonts->files().at(std::size_t(face.file));
        MemorySource source(bytesOf(file.sfnt));
        return embeddingRestricted(ReadFaceFacts(source, face.index).fsType);
    }
    if (!m_fontconfig)
        return false;
    // Bit 1 stands for bold and bit 2 for italic, so flags of 3 ask for the bold italic face.
    // Another style may come from another file with its own fsType.
    const std::uint8_t flags = m_faces.style().flags;
    const FaceInfo face = m_fontconfig->matchFace(family, (flags & 1) != 0, (flags & 2) != 0);
    if (face.path.empty())
        return false;
    OpenResult opened = PreadSource::open(face.path);
    if (!opened.source)
        return false;
    return embeddingRestricted(ReadFaceFacts(*opened.source, std::uint32_t(face.faceIndex)).fsType);
}

// The common painter for printer and PDF. It collects everything the proof shows before paintProof
// draws the first page, and passes on the result of paintProof, which calls progress as it goes.
bool TFormDrumo::paintProofOn(QPagedPaintDevice &device, ProofKind kind,
                                 const std::function<bool(long long, long long)> &progress)
{
    ProofLook look;
    look.uiFont = QFont(m_faceNames.ui());
    look.text = SampleStyle::colour(m_config.TextColor());
    look.background = SampleStyle::colour(m_config.BackColor());
    look.date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);

    const std::vector<std::string> names = proofFamilies(kind);
    QStringList shown;
    for (const std::string &name : names)
        shown << QString::fromUtf8(name.data(), qsizetype(name.size()));
    // Every face reaches Qt in one batch, as a screen of rows does.
    m_faces.prepare(shown);
    // The index serves both names and shown, which run in parallel: names holds the bytes for the
    // lookups, shown the same name as a QString. Call it only after the batch has been prepared.
    const auto faceOf = [&](std::size_t i) {
        ProofFace face;
        face.name = shown[qsizetype(i)];
        // The Selected list may hold a family that is not installed. Such an entry keeps its name
        // and its place in the proof, but gets no font and no sample.
        face.installed = isOpenedFace(names[i]) || m_installedFamilies->indexOf(names[i]) >= 0;
        if (face.installed) {
            face.font = m_faces.font(face.name);
            face.sample = m_installedModel->sampleFor(face.name);
            // Set when the licence bits forbid embedding the font. It is worked out per family,
            // since one list can mix both kinds.
            face.outlines = restrictsEmbedding(names[i]);
        }
        return face;
    };

    if (kind != ProofKind::CurrentFamily) {
        ListProof proof;
        proof.title = kind == ProofKind::SelectedList
                             ? QStringLiteral("Selected list: %1 families").arg(names.size())
                             : QStringLiteral("Installed families with the characters asked for: %1").arg(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            proof.families.push_back(faceOf(i));
        return paintProof(device, proof, look, progress);
    }

    FamilyProof proof;
    if (!names.empty()) {
        proof.face = faceOf(0);
        if (proof.face.installed) {
            proof.ladder.assign(ZoomSizes.begin(), ZoomSizes.end());
            // The characters the Characters tab shows, by block.
            const std::string family = m_faceNames.family(names[0]).toStdString();
            const std::uint8_t flags = m_faces.style().flags;
            // The source must match the face drawn: an opened file's own coverage first, then the
            // file fontconfig matches in the current style. With neither, the set is empty and the
            // proof has no blocks.
            const CodePointSet characters =
                isOpenedFace(family) ? m_openedFaces->coverage(family).characters
                : m_fontconfig       ? m_fontconfig->matchedCoverage(family, (flags & 1) != 0, (flags & 2) != 0).characters
                                     : CodePointSet();
            const auto ranges = characters.ranges();
            for (const BlockCoverage &block : blockCoverage(characters)) {
                FamilyProof::Block cells{QString::fromStdString(block.block.name), {}};
                cells.codes.reserve(block.covered);
                for (const CodePointSet::Range &range : ranges) {
                    // Cuts the range to the block, both ends included. For the block 0080 to 00FF,
                    // a range 0020 to 017F gives 0080 to 00FF. A range 0400 to 04FF gives first
                    // 0400 and last 00FF, and adds nothing.
                    const char32_t first = std::max(range.first, block.block.first);
                    const char32_t last = std::min(range.last, block.block.last);
                    for (char32_t code = first; first <= last && code <= last; ++code)
                        cells.codes.push_back(code);
                }
                proof.blocks.push_back(std::move(cells));
            }
        }
    } else {
        // Only an empty Selected list leaves no current family. Its notice takes the place of the
        // name, and counts as installed so that it is not treated as a missing font.
        proof.face.name = QString::fromLatin1(SelectedListEmpty);
        proof.face.installed = true;
    }
    for (const InfoLine &line : m_infoPage->report())
        proof.info.push_back({QString::fromStdString(line.text), line.style != InfoStyle::Plain});
    return paintProof(device, proof, look, progress);
}

// Returns true only when the file has been written. A cancelled proof returns false without a
// message, a failed write after showing one. A caller that passes its own progress gets no dialog.
bool TFormDrumo::saveProofPdf(ProofKind kind, const QString &path,
                                 std::function<bool(long long done, long long total)> progress)
{
    std::optional<ProgressShown> shown;
    if (!progress) {
        shown.emplace(this, m_progressDelayMs);
        // The lambda refers to the local dialog, so it must not be kept beyond this call.
        progress = [&shown](long long done, long long total) { return shown->step(done, total); };
    }
    // Written in memory first: a cancelled or failed proof leaves no
    // half a file, and the file is replaced as the data files are.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        // The inner scope destroys the writer before the buffer is read, so nothing of the PDF is
        // still to be written by then.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quillmere"));
        writer.setTitle(QStringLiteral("Font proof"));
        writer.setPageSize(QPageSize(localPaperSize(QLocale())));
        writer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
        painted = paintProofOn(writer, kind, progress);
    }
    if (!painted)
        return false;
    const QString error = AtomicFile::replace(path, buffer.data(), AtomicFile::sharedFileMode());
    if (!error.isEmpty()) {
        m_env.prompts->fileError(this, path, error);
        return false;
    }
    return true;
}

void TFormDrumo::printProof(ProofKind kind)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(localPaperSize(QLocale())));
    printer.setDocName(QStringLiteral("Font proof"));
    printer.setCreator(QStringLiteral("Quillmere"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Proof"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Created only after the print dialog is accepted, so that its delay counts the painting and
    // not the time spent choosing a printer.
    ProgressShown shown(this, m_progressDelayMs);
    paintProofOn(printer, kind, [&](long long done, long long total) {
        if (shown.step(done, total))
            return true;
        printer.abort(); // while the painter is active: the job is dropped
        return false;
    });
}

void TFormDrumo::ProofExecute()
{
    if (m_closeRequested)
        return;
    std::optional<ProofRequest> request;
    // When set, this function supplies the answer in place of the dialog, as m_choosePath does for
    // the file dialogs.
    if (m_chooseProof) {
        request = m_chooseProof();
    } else {
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("ProofDialog"));
        dialog.setWindowTitle(QStringLiteral("Proof"));
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("A proof of:"), &dialog));
        auto *group = new QButtonGroup(&dialog);
        const auto option = [&](ProofKind kind, const QString &text) {
            auto *button = new QRadioButton(text, &dialog);
            // The button's id is the enum value itself, which is turned back into a ProofKind once
            // the dialog is accepted.
            group->addButton(button, int(kind));
            layout->addWidget(button);
            button->setChecked(kind == defaultProofKind());
            return button;
        };
        option(ProofKind::SelectedList,
               QStringLiteral("The Selected list (%1 families)").arg(m_selectedFonts.count()));
        if (m_cursor->shownInstalled())
            option(ProofKind::Filtered,
                   QStringLiteral("The families the filter shows (%1)").arg(m_cursor->shownInstalled()->rows().size()));
        option(ProofKind::CurrentFamily,
               m_cursor->hasFont()
                   ? QStringLiteral("The current family, %1: sizes, every character, facts")
                         .arg(QString::fromStdString(m_cursor->CurrentFontName()))
                   : QStringLiteral("The current family (none: the Selected list is empty)"))
            ->setEnabled(m_cursor->hasFont());
        auto *buttons = new QDialogButtonBox(&dialog);
        // Both buttons have the accept role and close the dialog alike, so toPdf alone tells them
        // apart.
        QPushButton *print = buttons->addButton(QStringLiteral("Print\u2026"), QDialogButtonBox::AcceptRole);
        QPushButton *pdf = buttons->addButton(QStringLiteral("Save as PDF\u2026"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QDialogButtonBox::Cancel);
        print->setDefault(true);
        bool toPdf = false;
        // The order of this handler and the accepting one does not matter: accept only ends the
        // dialog's event loop, and exec returns after both have run.
        connect(pdf, &QPushButton::clicked, &dialog, [&toPdf] { toPdf = true; });
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if (dialog.exec() == QDialog::Accepted && group->checkedId() >= 0)
            request = ProofRequest{ProofKind(group->checkedId()), toPdf};
    }
    if (!request)
        return;
    if (!request->pdf) {
        printProof(request->kind);
        return;
    }
    // The path is asked for before anything is painted, so backing out here costs no work. An
    // empty path means the person cancelled.
    const QString path = choosePath(PathRequest::ProofPdf);
    if (!path.isEmpty())
        saveProofPdf(request->kind, path);
}

} // namespace quillmere
