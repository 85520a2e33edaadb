/*
 * Splits a line into visual runs with ICU; a failure at any step falls back to one left-to-right
 * run over the whole text, so the result is never an empty list.
 */
#include "unicode/BidiRuns.h"

#include <unicode/ubidi.h>

#include <limits>
#include <memory>

namespace quillmere {

std::vector<DirectionRun> visualRuns(std::u16string_view text)
{
    const std::vector<DirectionRun> whole{{0, text.size(), false}};
    // ICU takes the length as int32_t; a longer text would not survive the casts below.
    if (text.empty() || text.size() > std::size_t(std::numeric_limits<int32_t>::max()))
        return whole;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(int32_t(text.size()), 0, &status),
                                                               &ubidi_close);
    if (U_FAILURE(status))
        return whole;
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar *>(text.data()), int32_t(text.size()), UBIDI_DEFAULT_LTR,
                  nullptr, &status);
    const int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : 0;
    if (U_FAILURE(status) || count <= 0)
        return whole;
    std::vector<DirectionRun> runs;
    runs.reserve(std::size_t(count));
    // The index i goes from left to right on screen, while start is an offset into text: two
    // Hebrew letters followed by "ab" give {2, 2, false}, then {0, 2, true}.
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0, length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), i, &start, &length);
        runs.push_back({std::size_t(start), std::size_t(length), direction == UBIDI_RTL});
    }
    return runs;
}

} // namespace quillmere
