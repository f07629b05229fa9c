#pragma once
// The readable source of one Q&A set (UTF-8) and its translation into the lines of a text data
// file (Shift-JIS), and back. docs/authoring.md describes the format:
//
//   title:    ＱＡ入門          the three columns of the title menu, each filled up with
//   subtitle: はじめての一歩    spaces to its width (24, 39 and 10 bytes); `hidden:` adds up
//   note:     No.1              to 6 bytes never shown; `raw-title:` gives the line as is
//
//   [question]                  one to four rows; an empty line is a blank row
//   ...
//   [answer]                    one or more lines; the empty lines between answers are added
//   ...
//
// A line beginning with "#" is a comment; a line beginning with "\" is text whatever follows
// (the "\" is dropped), for text that would otherwise read as markup. For files made by other
// tools, "escapes: on", "line-ends: LF", "separator:" and "tail:" give every byte a reader
// accepts (source_text.h has the escapes).

#include <optional>
#include <string>
#include <string_view>

#include "authoring/diagnostics.h"
#include "formats/text_format.h"

namespace qa98::authoring {

// Title columns: first byte and width.
struct TitleColumn {
  int first;
  int width;
};
inline constexpr TitleColumn kTitleColumns[] = {{0, 24}, {24, 39}, {63, 10}, {73, 6}};

// The decoded bytes of a text data file for a source, line by line with the CRs of their line
// ends, or nothing with every problem found, each placed at its line of the source.
std::optional<RawTextLines> compileSetSource(std::string_view source, const std::string& fileName,
                                             Diagnostics& problems);

// True for UTF-8 text with a title: (or raw-title:) line: the source of a set, which a file
// named like a data file may hold by mistake.
bool looksLikeSetSource(std::string_view bytes);

// What to tell of a file named `fileName` that looksLikeSetSource: that it is a source, and
// how to pack it.
std::string setSourceInPlaceOfDataFile(const std::string& fileName);

// A source for the decoded lines of a text data file. For a file that keeps the layout, the
// source compiles to the same bytes; the caller compiles it to make sure. Nothing when the
// file has no title line ending in CR LF.
std::optional<std::string> writeSetSource(const RawTextLines& file, const std::string& fileName);

}  // namespace qa98::authoring
