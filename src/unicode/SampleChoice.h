#pragma once

#include "base/CodePointSet.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The program's sample text as code points.
[[nodiscard]] std::u32string defaultSample();

// The text a face draws while the person has no sample text of their own,
// from the characters the face has and the languages fontconfig says it
// supports (its codes, "th", "zh-cn", in the order to try them):
// - the default sample when the face has all of its characters (the space
//   aside: a face without one is rare, and a Latin face's row must not
//   change), and for a face with no characters at all;
// - else the letters of the first language whose exemplar characters the
//   face has, nine in ten of them at least: up to 20 of its letters, upper
//   case before lower case for cased scripts ("AaBb"), then a space and the
//   language's digits (its native ones, else its default ones, else 0-9,
//   the first run the face has all of; none when it has none);
// - else up to 20 of the face's own characters from one of its Unicode
//   blocks (marks alone, controls, spaces, format characters and
//   unassigned code points left out; the next block when it has none): a
//   block whose name shares a word with the family's name ("Music" and
//   "Musical Symbols") and of which the face has 20 code points at least,
//   the one sharing the most words and then the one with the fewest other
//   words first; else the block it has the most of;
// - else the default sample.
// Bounded work per face; the languages' data is read once. Thread-safe.
[[nodiscard]] std::u32string chooseSample(const CodePointSet &face, std::span<const std::string> languages,
                                          std::string_view family = {});

// A face's languages in the order to try them: those of the person's own
// languages first (as the desktop lists them: "en-US", "pt_BR"), a language
// that is the person's exactly before one of the same primary language
// ("pt" for "pt-BR"), then the others in the order given.
[[nodiscard]] std::vector<std::string> languagesToTry(std::vector<std::string> face, std::span<const std::string> own);

} // namespace quillmere
