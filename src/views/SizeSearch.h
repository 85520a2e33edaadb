#pragma once

#include <functional>

namespace quillmere::SizeSearch {

// Whether text at a point size outgrows its bound.
using Exceeds = std::function<bool(int size)>;

// The first of the sizes from, from + step, from + 2 step, ... at which
// the text exceeds its bound; cap when none up to cap does (a face whose
// text stops growing, such as a bitmap face, must not loop).
[[nodiscard]] int linear(int from, int step, int cap, const Exceeds &exceeds);

// The same size, found from a guess in a few measurements instead of
// measuring every size on the way: the guess is checked and then moved a
// step at a time. It equals linear() whenever exceeds, once true, stays
// true for larger sizes, as text extents do.
[[nodiscard]] int fromGuess(int from, int step, int cap, double guess, const Exceeds &exceeds);

} // namespace quillmere::SizeSearch
