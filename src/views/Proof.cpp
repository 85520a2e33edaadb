/*
 * Paints a proof on a paged device in two passes. The paintProof overloads measure their text into
 * a list of Piece values, whose draw closures hold what they need for later; paintPieces then has
 * the heights split into pages and runs the closures page by page, reporting progress. The
 * closures refer to the Canvas by reference, so it must outlive them. Heights hold true because
 * measuring and drawing use the same pixel-sized fonts on the same device.
 */
#include "views/Proof.h"

#include "views/ProofLayout.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <span>

namespace quillmere {

namespace {

// Characters a row of the Characters section holds.
constexpr int CellColumns = 16;

// One piece of a page: measured first, drawn once its page is known.
struct Piece
{
    double height = 0;
    // Asks the page layout not to break between this piece and the following one.
    bool keepWithNext = false;
    long long steps = 1; // its share of the progress
    // top is in device pixels; the closure must stay within height below it, since the next piece
    // is placed by that figure.
    std::function<void(QPainter &, double top)> draw;
};

// Sizes in points on a device whose units are its own pixels: fonts get
// pixel sizes, so that measuring, drawing and outlines agree.
class Canvas
{
public:
    explicit Canvas(QPagedPaintDevice &device)
        : m_device(device)
        , m_perPoint(device.logicalDpiY() / 72.0)
        , m_area(0, 0, device.width(), device.height())
    {
    }
    [[nodiscard]] double points(double value) const { return value * m_perPoint; }
    [[nodiscard]] QFont sized(QFont font, double points) const
    {
        // Qt takes only pixel sizes above zero, hence the lower bound. At 600 dots per inch, 7
        // points are 58.33 and become 58 pixels.
        font.setPixelSize(std::max(1, int(std::lround(points * m_perPoint))));
        return font;
    }
    // Measures for the device being painted; metrics for the screen would give other widths and
    // line heights.
    [[nodiscard]] QFontMetricsF metrics(const QFont &font) const { return QFontMetricsF(font, &m_device); }
    [[nodiscard]] const QRectF &area() const { return m_area; }

private:
    QPagedPaintDevice &m_device;
    double m_perPoint;
    QRectF m_area;
};

// The pieces of text between the places a line may break, each with its
// trailing blanks.
QStringList breakPieces(const QString &text)
{
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            pieces << text.mid(start, end - start);
        start = end;
    }
    // Keeps text left after the last boundary. An empty text yields no pieces at all, which wrap
    // turns into one empty line.
    if (start < text.size())
        pieces << text.mid(start);
    return pieces;
}

// text in lines no wider than width: greedy at the break opportunities, a
// piece wider than a line broken between its characters.
QStringList wrap(const QString &text, const QFontMetricsF &metrics, double width)
{
    QStringList lines;
    QString line;
    for (const QString &piece : breakPieces(text)) {
        // Blanks at the end are trimmed before measuring, so a word that just fits is not pushed
        // to the next line by the space after it.
        if (metrics.horizontalAdvance((line + piece).trimmed()) <= width) {
            line += piece;
            continue;
        }
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
        line.clear();
        if (metrics.horizontalAdvance(piece.trimmed()) <= width) {
            line = piece;
            continue;
        }
        // Grapheme boundaries keep a letter and its combining marks together. With a width of 100
        // and characters of 30, three go on a line; what is left over stays in line, and the next
        // piece may continue it.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, piece);
        qsizetype start = 0;
        while (characters.toNextBoundary() != -1) {
            const QString character = piece.mid(start, characters.position() - start);
            start = characters.position();
            // The test for an empty line lets a character wider than the whole width stand alone,
            // instead of adding an empty line before it.
            if (!line.isEmpty() && metrics.horizontalAdvance(line + character) > width) {
                lines << line;
                line.clear();
            }
            line += character;
        }
    }
    // Empty text still gives one line, so its piece has a height and takes up room.
    if (!line.trimmed().isEmpty() || lines.isEmpty())
        lines << line.trimmed();
    return lines;
}

// A line of a face's text: with its glyphs, or as their outlines where the
// face may not be embedded (no font object is then written at all).
void drawText(QPainter &painter, const QFont &font, bool outlines, QPointF baseline, const QString &text,
              const QColor &colour)
{
    if (outlines) {
        QPainterPath path;
        path.addText(baseline, font, text);
        painter.fillPath(path, colour);
    } else {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(baseline, text);
    }
}

// Wrapped text as one piece: its lines in font, indented by indent.
Piece textPiece(const Canvas &canvas, const QString &text, const QFont &font, bool outlines, const QColor &colour,
                double indent = 0, const QString &label = {}, const QFont &labelFont = {})
{
    const QFontMetricsF metrics = canvas.metrics(font);
    const QStringList lines = wrap(text, metrics, canvas.area().width() - indent);
    Piece piece;
    piece.height = double(lines.size()) * metrics.lineSpacing();
    // Everything but the canvas is copied into the closure, because it runs long after this
    // function has returned.
    piece.draw = [=, &canvas](QPainter &painter, double top) {
        // Text is drawn from its baseline, so the ascent is added to the piece's top.
        double y = top + metrics.ascent();
        if (!label.isEmpty())
            drawText(painter, labelFont, false, QPointF(canvas.area().left(), y), label, colour);
        for (const QString &line : lines) {
            drawText(painter, font, outlines, QPointF(canvas.area().left() + indent, y), line, colour);
            y += metrics.lineSpacing();
        }
    };
    return piece;
}

QString codeLabel(char32_t code)
{
    // Pads to four digits but does not cut longer codes: U+0041 gives 0041 and U+1F600 gives
    // 1F600.
    return QString::number(quint32(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString characterText(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

// Lays the pieces out and paints the pages, each with its footer.
bool paintPieces(QPagedPaintDevice &device, const Canvas &canvas, const std::vector<Piece> &pieces,
                 const ProofLook &look, const ProofProgress &progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont footerFont = canvas.sized(look.uiFont, 8);
    const QFontMetricsF footerMetrics = canvas.metrics(footerFont);
    const double footerHeight = footerMetrics.lineSpacing() + canvas.points(10);
    QRectF content = canvas.area();
    // The footer's room is taken off before the layout, so the pieces are paginated for the height
    // that is really free.
    content.setBottom(content.bottom() - footerHeight);

    std::vector<ProofLayout::Item> items;
    items.reserve(pieces.size());
    long long total = 0;
    for (const Piece &piece : pieces) {
        // Items keep the order of pieces, so the index in a placed item leads straight back to its
        // piece.
        items.push_back({piece.height, piece.keepWithNext});
        total += piece.steps;
    }
    const std::vector<ProofLayout::Page> pages = ProofLayout::paginate(items, content.height(), canvas.points(4));
    long long done = 0;
    // Even without pieces one page is painted, with its footer.
    const int pageCount = std::max<int>(1, int(pages.size()));
    for (int page = 0; page < pageCount; ++page) {
        // The painter starts on the first page, so a new one is asked for only from the second on.
        if (page > 0 && !device.newPage())
            break;
        if (look.background != Qt::white)
            painter.fillRect(canvas.area(), look.background);
        // A piece taller than the content area is cut off here instead of running into the footer.
        // The clip is lifted again below so that the footer itself can be drawn.
        painter.setClipRect(content);
        if (std::size_t(page) < pages.size()) {
            for (const ProofLayout::Placed &placed : pages[std::size_t(page)]) {
                const Piece &piece = pieces[placed.item];
                piece.draw(painter, content.top() + placed.top);
                done += piece.steps;
                // Called after each piece with the steps done so far. A false answer stops the
                // painting and makes the whole call return false; what has been painted by then is
                // not undone here.
                if (progress && !progress(done, total)) {
                    painter.end();
                    return false;
                }
            }
        }
        painter.setClipping(false);
        // The page count is known already because the layout was finished before the first page
        // was painted.
        const QString footer = QString::fromStdString(
            ProofLayout::footer(look.program.toStdString(), look.date.toStdString(), page + 1, pageCount));
        drawText(painter, footerFont, false,
                 QPointF(canvas.area().left(), canvas.area().bottom() - footerMetrics.descent()), footer, look.text);
    }
    return painter.end();
}

// The name of a face, and the note when it is drawn as outlines.
void addFaceHeading(std::vector<Piece> &pieces, const Canvas &canvas, const ProofFace &face, const ProofLook &look,
                    double points, bool keepWithNext)
{
    QFont nameFont = canvas.sized(look.uiFont, points);
    nameFont.setBold(true);
    pieces.push_back(textPiece(canvas, face.name, nameFont, false, look.text));
    // A face that is not installed gets that note alone, even if it is also marked for outlines.
    const QString note = !face.installed ? notInstalledNote() : face.outlines ? outlinesNote() : QString();
    // The name stays with its note whatever the caller asked for; the caller's wish then applies
    // to the last piece added.
    pieces.back().keepWithNext = keepWithNext || !note.isEmpty();
    if (!note.isEmpty()) {
        QFont noteFont = canvas.sized(look.uiFont, 8);
        noteFont.setItalic(true);
        pieces.push_back(textPiece(canvas, note, noteFont, false, look.text));
        pieces.back().keepWithNext = keepWithNext;
    }
}

} // namespace

QString outlinesNote()
{
    return QStringLiteral("This font does not allow embedding: its text is drawn as outlines.");
}

QString notInstalledNote()
{
    return QStringLiteral("Not installed on this computer.");
}

bool paintProof(QPagedPaintDevice &device, const ListProof &proof, const ProofLook &look,
                   const ProofProgress &progress)
{
    // Declared before the pieces, so it is destroyed after the closures that refer to it.
    const Canvas canvas(device);
    std::vector<Piece> pieces;
    QFont titleFont = canvas.sized(look.uiFont, 16);
    titleFont.setBold(true);
    pieces.push_back(textPiece(canvas, proof.title, titleFont, false, look.text));
    const QFont labelFont = canvas.sized(look.uiFont, 7);
    const double indent = canvas.points(24);
    for (const ProofFace &face : proof.families) {
        // One block per family, never split across pages: its name, its
        // note, and its sample at each size, under a rule.
        std::vector<Piece> parts;
        addFaceHeading(parts, canvas, face, look, 11, false);
        // A face that is not installed gets three zero sizes, which are skipped, so its block
        // holds just the name and the note.
        for (const int size : face.installed ? proof.sizes : std::array<int, 3>{}) {
            if (size <= 0)
                continue;
            parts.push_back(textPiece(canvas, face.sample, canvas.sized(face.font, size), face.outlines, look.text, indent,
                                      QString::number(size), labelFont));
        }
        Piece block;
        const double gap = canvas.points(3);
        // 8 points for the rule at the top, then each part with a gap of 3 points. A name and
        // three samples of one line each come to 8 + 4 * 3 = 20 points plus the four heights. The
        // closure below must advance by the same amounts, or blocks would overlap or drift apart.
        block.height = canvas.points(8);
        for (const Piece &part : parts)
            block.height += part.height + gap;
        // parts is moved into the closure, so the heights have to be summed before this line. As a
        // single piece the block counts as one step of progress, however many samples it has.
        block.draw = [parts = std::move(parts), gap, &canvas, colour = look.text](QPainter &painter, double top) {
            painter.setPen(QPen(colour, canvas.points(0.5)));
            painter.drawLine(QPointF(canvas.area().left(), top + canvas.points(3)),
                             QPointF(canvas.area().right(), top + canvas.points(3)));
            double y = top + canvas.points(8);
            for (const Piece &part : parts) {
                part.draw(painter, y);
                y += part.height + gap;
            }
        };
        pieces.push_back(std::move(block));
    }
    return paintPieces(device, canvas, pieces, look, progress);
}

bool paintProof(QPagedPaintDevice &device, const FamilyProof &proof, const ProofLook &look,
                   const ProofProgress &progress)
{
    const Canvas canvas(device);
    const ProofFace &face = proof.face;
    std::vector<Piece> pieces;
    addFaceHeading(pieces, canvas, face, look, 18, false);
    QFont headingFont = canvas.sized(look.uiFont, 12);
    headingFont.setBold(true);
    // Adds a section title with 4 points of space below it, tied to the piece that follows so that
    // it does not end a page alone.
    const auto heading = [&](const QString &text) {
        pieces.push_back(textPiece(canvas, text, headingFont, false, look.text));
        pieces.back().height += canvas.points(4);
        pieces.back().keepWithNext = true;
    };

    heading(QStringLiteral("Zoom"));
    const QFont labelFont = canvas.sized(look.uiFont, 7);
    // Each size is a piece of its own, so unlike a family's block in the list proof the ladder may
    // run over a page break.
    for (const int size : proof.ladder)
        pieces.push_back(textPiece(canvas, face.sample, canvas.sized(face.font, size), face.outlines, look.text,
                                   canvas.points(24), QString::number(size), labelFont));

    // The total is counted ahead of the rows because the section's title, pushed before them,
    // states it.
    std::size_t characters = 0;
    for (const FamilyProof::Block &block : proof.blocks)
        characters += block.codes.size();
    heading(QStringLiteral("Characters: %1 in %2 %3")
                .arg(characters)
                .arg(proof.blocks.size())
                .arg(proof.blocks.size() == 1 ? QStringLiteral("block") : QStringLiteral("blocks")));
    QFont blockFont = canvas.sized(look.uiFont, 9);
    blockFont.setBold(true);
    const double cellWidth = canvas.area().width() / CellColumns;
    // The cell sets all the proportions: on an area 4800 pixels wide a cell is 300, a row 360
    // high, the glyphs 150 in size and their baseline 186 below the row's top. The space under it
    // holds the code.
    const double rowHeight = cellWidth * 1.2;
    QFont glyphFont = face.font;
    glyphFont.setPixelSize(std::max(1, int(std::lround(cellWidth * 0.5))));
    const QFontMetricsF glyphMetrics = canvas.metrics(glyphFont);
    const QFont codeFont = canvas.sized(look.uiFont, 5);
    const QFontMetricsF codeMetrics = canvas.metrics(codeFont);
    for (const FamilyProof::Block &block : proof.blocks) {
        pieces.push_back(textPiece(canvas, QStringLiteral("%1 \u00B7 %2").arg(block.name).arg(block.codes.size()),
                                   blockFont, false, look.text));
        // Section title, block name and first row are linked in a chain, each tied to the next.
        pieces.back().keepWithNext = true;
        // A view into the proof's own codes and not a copy. The row closures keep parts of it, so
        // the proof must stay alive and unchanged until painting is over.
        const std::span<const char32_t> codes(block.codes);
        // 40 codes make rows of 16, 16 and 8; the last row takes what is left.
        for (std::size_t first = 0; first < codes.size(); first += CellColumns) {
            const std::span<const char32_t> row = codes.subspan(first, std::min<std::size_t>(CellColumns, codes.size() - first));
            Piece piece;
            piece.height = rowHeight;
            // A row counts by its characters, so progress follows the amount of drawing instead of
            // the number of rows.
            piece.steps = (long long)row.size();
            piece.draw = [=, &canvas, outlines = face.outlines, colour = look.text](QPainter &painter, double top) {
                // The rule takes the text colour at a quarter of full opacity, so it stays fainter
                // than the characters on any background.
                const QColor rule = QColor::fromRgbF(colour.redF(), colour.greenF(), colour.blueF(), 0.25);
                painter.setPen(QPen(rule, canvas.points(0.25)));
                painter.drawLine(QPointF(canvas.area().left(), top), QPointF(canvas.area().right(), top));
                for (std::size_t i = 0; i < row.size(); ++i) {
                    const double left = canvas.area().left() + double(i) * cellWidth;
                    const QString text = characterText(row[i]);
                    const double advance = glyphMetrics.horizontalAdvance(text);
                    // Centred by advance width, so a character wider than its cell reaches over
                    // both sides equally.
                    drawText(painter, glyphFont, outlines,
                             QPointF(left + (cellWidth - advance) / 2, top + cellWidth * 0.62), text, colour);
                    // The code is in the interface font and drawn with glyphs even if the face's
                    // own characters are outlined.
                    const QString code = codeLabel(row[i]);
                    drawText(painter, codeFont, false,
                             QPointF(left + (cellWidth - codeMetrics.horizontalAdvance(code)) / 2,
                                     top + rowHeight - codeMetrics.descent() - canvas.points(1)),
                             code, colour);
                }
            };
            pieces.push_back(std::move(piece));
        }
    }

    heading(QStringLiteral("Info"));
    const QFont infoFont = canvas.sized(look.uiFont, 8);
    QFont infoHeading = infoFont;
    infoHeading.setBold(true);
    for (const FamilyProof::InfoLine &line : proof.info) {
        pieces.push_back(textPiece(canvas, line.text, line.heading ? infoHeading : infoFont, false, look.text));
        // Only a heading is tied to the line after it; ordinary lines may be parted by a page
        // break.
        pieces.back().keepWithNext = line.heading;
    }
    return paintPieces(device, canvas, pieces, look, progress);
}

QPageSize::PageSizeId localPaperSize(const QLocale &locale)
{
    const QString territory = QLocale::territoryToCode(locale.territory());
    // The layout rule gets the territory's code and whether the locale measures in the US system;
    // the UK imperial system counts as false here.
    return ProofLayout::usesLetterPaper(territory.toStdString(),
                                           locale.measurementSystem() == QLocale::ImperialUSSystem)
               ? QPageSize::Letter
               : QPageSize::A4;
}

} // namespace quillmere
