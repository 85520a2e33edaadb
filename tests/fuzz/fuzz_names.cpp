// Feeds arbitrary bytes to the font readers: the sfnt directory, both
// naming-table profiles, the font file index, the Info report and each
// face's facts (head, maxp, OS/2, fvar, GSUB, GPOS). Each face is read
// twice, from memory in place and through small buffered windows (the path
// that files take), and both readings must agree. Then the shaping unit:
// its axes, instances, scripts, features, a shaped text with settings, the
// outlines drawn and the alternates, all within their bounds.

#include "base/RandomAccessSource.h"
#include "fontinfo/FaceFacts.h"
#include "fontinfo/FactsReport.h"
#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"
#include "fontinfo/NameTable.h"
#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"
#include "shaping/ShapingFace.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace quillmere;

namespace {

// The same bytes without contiguous(): readers must go through readAt.
class ChunkedSource final : public RandomAccessSource
{
public:
    explicit ChunkedSource(std::span<const std::byte> data) : m_memory(data) {}
    [[nodiscard]] std::uint64_t size() const override { return m_memory.size(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::byte> out) override
    {
        return m_memory.readAt(offset, out);
    }

private:
    MemorySource m_memory;
};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte *>(data), size);
    MemorySource memory(bytes);
    ChunkedSource chunked(bytes);
    SourceWindow inPlace(memory);
    SourceWindow windowed(chunked, 64);

    const std::uint32_t faces = SfntFile::faceCount(inPlace);
    require(faces == SfntFile::faceCount(windowed));
    const ReportLimits limits{64, 16 * 1024};
    for (std::uint32_t face = 0; face < faces && face < 4; ++face) {
        require(ReadIndexNames(inPlace, face) == ReadIndexNames(windowed, face));
        const ReportNames a = ReadReportNames(inPlace, face, limits);
        const ReportNames b = ReadReportNames(windowed, face, limits);
        require(a.entries == b.entries && a.truncated == b.truncated);
        require(a.entries.size() <= limits.maxEntries);

        const FaceFacts facts = ReadFaceFacts(inPlace, face);
        require(facts == ReadFaceFacts(windowed, face));
        // A table that could not be read yields no figures.
        require(facts.variations.state == TableState::Read
                || (facts.variations.axes.empty() && facts.variations.instances.empty()));
        for (const LayoutFacts *layout : {&facts.gsub, &facts.gpos})
            require(layout->state == TableState::Read || (layout->scripts.empty() && layout->features.empty()));
        const FontFileEntry entry{"/fuzz/input.ttc", "input.ttc", face, true, {}, {}, {}, size, {}};
        const FactsReport::Limits factLimits{16};
        require(FactsReport::forFace(entry, facts, factLimits).size() <= 64 + 2 * factLimits.maxItems);
    }

    // The index and the report over this one file, as two faces of it.
    const FontFileRef refs[] = {{"/fuzz/input.ttc", 0, {}, "Listed"}, {"/fuzz/input.ttc", 1 | (3 << 16), {}, {}}};
    const SourceOpener open = [&](const std::string &) {
        return OpenResult{std::make_unique<MemorySource>(bytes), {}};
    };
    const FontFileIndex index = ScanFontFolder(refs, open);
    require(index.size() == 2);
    InfoReport::Limits reportLimits;
    reportLimits.names = limits;
    reportLimits.maxLinesPerFile = 256;
    const std::string family = size % 2 == 0 ? index[0].family : std::string("Listed");
    const InfoLines lines = InfoReport::forFamily(family, index, open, reportLimits);
    require(lines.size() <= 16 + 2 * (10 + 256 + 1));
    const InfoLines facts = FactsReport::forFamily(family, index, open);
    require(facts.size() <= 2 * (64 + 2 * FactsReport::Limits{}.maxItems));

    for (unsigned face = 0; face < 2; ++face) {
        const auto shaping = ShapingFace::open(bytes, face);
        if (!shaping)
            continue;
        require(shaping->axes().size() <= ShapingFace::MostAxes);
        require(shaping->instances().size() <= ShapingFace::MostInstances);
        FaceSettings settings;
        for (const FaceAxis &axis : shaping->axes())
            settings.setAxis(axis.tag, axis.maximum, axis.defaultValue);
        for (const FaceFeature &feature : shaping->features())
            settings.setFeature(feature.tag, !feature.onByDefault, feature.onByDefault);
        if (!shaping->scripts().empty()) {
            const ScriptSystems &system = shaping->scripts().back();
            settings.script = system.script;
            settings.language = system.languages.empty() ? std::string() : system.languages.front();
            (void)shaping->features(settings.script, settings.language);
        }
        for (const ShapedGlyph &glyph : shaping->shape(std::string_view("ffi Ta 10 \u0628\u0645"), settings)) {
            require(shaping->outline(glyph.glyph, settings).segments.size() <= ShapingFace::MostSegments);
            (void)shaping->alternates(glyph.glyph);
        }
        (void)cssFor(settings);
    }

    // Decoding alone, with a length that may exceed the bytes.
    if (size >= 2)
        (void)DecodeNameString(bytes.subspan(2), static_cast<std::uint32_t>(data[0] << 8 | data[1]));
    return 0;
}
