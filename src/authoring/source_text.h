#pragma once
// Text in a source, and the escapes that let a source hold any byte.
//
// A source that says "escapes: on" (unpack writes it only when it is needed) reads "\" as the
// start of an escape wherever text stands:
//
//   \\        the byte 0x5C (the escape character's own escape)
//   \r        a CR (0x0D)
//   \xHH      the byte HH: a control byte, or half of a Shift-JIS code that a character of
//             its own would not give back (\x87\x90)
//   \# \[ \   a space or any ASCII punctuation mark stands for itself: a line that would read
//             as markup or as blank is written with its first character escaped
//   \         alone on a line: an empty line that is never left out
//
// Without it, "\" is the byte 0x5C like any other character, and only a "\" at the start of a
// line has a meaning: it is dropped, and the line is text whatever follows.

#include <optional>
#include <string>
#include <string_view>

#include "authoring/cp932_text.h"

namespace qa98::authoring {

enum class EscapeMode { off, on };

// The Shift-JIS bytes of a piece of a source line that starts in column `firstColumn`, with
// every problem placed in its column.
Cp932Text readSourceText(std::string_view text, int firstColumn, EscapeMode mode);

// The source text for Shift-JIS bytes, or nothing when `mode` cannot write them: without
// escapes, only characters that convert back to the same bytes and no control byte.
std::optional<std::string> writeSourceText(std::string_view bytes, EscapeMode mode);

// A row or an answer line, read back as the same text: a beginning that would read as a
// comment, a header or a blank line is escaped. `keepEmpty` writes an empty line as "\" so that
// it is not left out.
std::optional<std::string> writeSourceRow(std::string_view bytes, EscapeMode mode,
                                          bool keepEmpty = false);

// A key's value: blanks at its start, which the reader of keys skips, are escaped.
std::optional<std::string> writeSourceValue(std::string_view bytes, EscapeMode mode);

}  // namespace qa98::authoring
