#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// The person's own sample text: the rule that turns what was typed into
// the text the lists and the Zoom view draw, and the small side file that
// keeps it between runs. All text is UTF-8.
//
// The side file is an INI file (QSettings reads it alike):
//
//     ; Quillmere: the sample text of the lists and the Zoom view.
//     [Sample]
//     Text="Sphinx of black quartz"
//
// The text is always written in double quotes, with \\ and \" the only
// escapes. Reading is strict, so that a damaged file is told apart from a
// file with no text: it must be UTF-8, every line a comment (";" or "#"),
// a [section] or a key=value, and Text must appear at most once in
// [Sample]. Other sections and keys are left alone and written back.
namespace SampleTextSetting {

inline constexpr std::string_view FileName = "Quillmere.ini";
// A side file beyond this is not one the program wrote; reading stops.
inline constexpr std::size_t MaxFileBytes = 64 * 1024;
// The longest text, in UTF-16 code units (as a text field counts them).
inline constexpr std::size_t MaxLength = 300;

// What was typed, made fit to be drawn on one line and stored: valid UTF-8
// (a bad sequence becomes U+FFFD), control characters (line breaks, tabs)
// become blanks, at most MaxLength units without splitting a character.
[[nodiscard]] std::string clean(std::string_view typed);

// True when the text draws nothing: empty, or only white space and
// invisible format characters (zero-width spaces, joiners, direction marks).
[[nodiscard]] bool isBlank(std::string_view text);

// The text the samples draw: the typed text, or fallback when it is blank.
[[nodiscard]] std::string_view effective(std::string_view typed, std::string_view fallback);

struct Parsed
{
    std::string text;   // cleaned; empty when the file holds none
    std::string error;  // empty when the file is sound; else says what and where
};

// Reads the side file's bytes.
[[nodiscard]] Parsed parse(std::string_view bytes);

// The side file with text stored in it. previous is the file as read (a
// sound one keeps its other lines; empty or damaged: a new file).
[[nodiscard]] std::string write(std::string_view previous, std::string_view text);

} // namespace SampleTextSetting
} // namespace quillmere
