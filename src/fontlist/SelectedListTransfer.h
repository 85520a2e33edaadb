#pragma once

// The Selected list carried to another machine and back: a UTF-8 text file,
// one family name a line. Reading such a file (or any text file of names)
// trusts nothing in it: its size and its lines are bounded, and a file that
// is no text is refused whole before anything is added.

#include "fontlist/SelectedList.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::SelectedListTransfer {

// A list of 100,000 long names is far below this; a larger file is no list.
inline constexpr std::size_t MaxFileBytes = 4 * 1024 * 1024;
// Longer than any family name a font can carry in practice.
inline constexpr std::size_t MaxNameBytes = 1024;

// The lines of "Selected.cfg" as UTF-8: entries that are UTF-8 already are
// written as they are (so a list of them gives the very bytes of the file),
// an entry read from a file of the Windows program as Windows-1252.
[[nodiscard]] std::string exportText(const SelectedList &list);

struct ImportResult
{
    // Not empty: the file was refused whole and nothing is to be added.
    std::string error;
    // The names to append, in file order, each once and none in the list.
    std::vector<std::string> added;
    int alreadyInList = 0; // in the list, or earlier in the file
    int notInstalled = 0;  // of those added
    int refused = 0;       // names with control characters, never added

    // "12 added, 3 already in the list, 2 not installed here".
    [[nodiscard]] std::string message() const;
};

// The names of bytes (a whole file, at most MaxFileBytes; a larger one is
// refused) that list lacks. Lines end in LF, CR LF or CR; a UTF-8 byte
// order mark and blanks around a name are dropped, blank lines skipped, a
// byte 26 ends the text. A file with a NUL byte, UTF-16, bytes that are no
// UTF-8 or a line longer than MaxNameBytes is refused whole. A name holding
// a control character (or an invisible character that reorders or breaks
// the text) is refused alone: no family is named so, and stripping the
// character could name another family.
[[nodiscard]] ImportResult importNames(std::string_view bytes, const SelectedList &list,
                                       const std::function<bool(std::string_view)> &installed);

} // namespace quillmere::SelectedListTransfer
