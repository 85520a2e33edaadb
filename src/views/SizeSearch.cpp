#include "views/SizeSearch.h"

#include <algorithm>
#include <cmath>

namespace quillmere::SizeSearch {

int linear(int from, int step, int cap, const Exceeds &exceeds)
{
    for (int size = from; size < cap; size += step) {
        if (exceeds(size))
            return size;
    }
    return cap;
}

int fromGuess(int from, int step, int cap, double guess, const Exceeds &exceeds)
{
    if (from >= cap)
        return cap;
    // The guess on the ladder of sizes the linear search would try.
    const double steps = std::isfinite(guess) ? std::round((guess - from) / step) : 0.0;
    const int last = from + (cap - 1 - from) / step * step; // the last size below cap
    int size = std::clamp(from + int(std::clamp(steps, 0.0, double(cap))) * step, from, last);
    if (exceeds(size)) {
        while (size - step >= from && exceeds(size - step))
            size -= step;
        return size;
    }
    for (size += step; size < cap; size += step) {
        if (exceeds(size))
            return size;
    }
    return cap;
}

} // namespace quillmere::SizeSearch
