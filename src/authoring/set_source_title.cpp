/*
 * Builds a set's title line from its outline: either the raw-title: bytes as given, or the four
 * column keys, each padded with spaces to its column's width. buildTitleLine picks one of the two
 * paths, checks the first byte and the length, and then passes the title to checkLineBytes and
 * emitTitleLine. Problems are reported through the compilation object rather than stopping the
 * build, so a title with problems is still emitted.
 */
#include <algorithm>
#include <cstdint>

#include "authoring/private/set_source_parts.h"
#include "authoring/set_source.h"
#include "authoring/set_source_syntax.h"
#include "common/shift_jis.h"
#include "formats/text_records.h"

namespace qa98::authoring {

namespace {

// raw-title: gives the line as it is; its double-byte characters must not straddle a column.
std::string rawTitleBytes(const SetSourceOutline& outline, SetSourceCompilation& compilation) {
  const KeyValue& rawTitle = outline.rawTitle;
  // Any column key given alongside raw-title: is reported once, on raw-title:'s line; the raw
  // bytes are still the ones used.
  if (std::any_of(outline.columns.begin(), outline.columns.end(),
                  [](const KeyValue& column) { return column.isGiven(); })) {
    compilation.report(rawTitle.line,
                       "raw-title: gives the whole title; leave out title:, subtitle:, note: and "
                       "hidden:");
  }
  const auto bytes = compilation.convertValue(rawTitle);
  if (!bytes) return {};
  // Borders 1 to 3 are the starts of the second to fourth columns; nothing lies before the first
  // column, so it has no border to check.
  for (int border = 1; border < 4; ++border) {
    const int first = kTitleColumns[border].first;
    // Only a title that reaches past the border is checked; a cut length other than `first` is
    // reported as a character crossing the border.
    if (static_cast<int>(bytes->size()) > first &&
        lengthCutAtCharacter(reinterpret_cast<const std::uint8_t*>(bytes->data()), first + 1,
                             first) != first) {
      compilation.report(rawTitle.line,
                         "a double-byte character straddles bytes " + std::to_string(first) +
                             " and " + std::to_string(first + 1) + ", the border of title column " +
                             std::to_string(border + 1));
    }
  }
  return *bytes;
}

// The columns, each filled up with spaces to its width; the hidden bytes as they are.
std::string columnTitleBytes(const SetSourceOutline& outline, SetSourceCompilation& compilation) {
  // Columns after the last one with text add nothing, so a title with only title: gets no trailing
  // padding, and -1 (no text at all) gives an empty title.
  int last = -1;
  for (int column = 0; column < 4; ++column) {
    if (!outline.columns[column].text.empty()) last = column;
  }
  std::string title;
  for (int column = 0; column <= last; ++column) {
    const KeyValue& value = outline.columns[column];
    const int line = value.isGiven() ? value.line : 1;
    const auto bytes = compilation.convert(value.text, line, value.column);
    if (!bytes) continue;
    const int width = kTitleColumns[column].width;
    if (static_cast<int>(bytes->size()) > width) {
      compilation.report(line,
                         std::string(kTitleKeys[column]) + ": is " + std::to_string(bytes->size()) +
                             " bytes in Shift-JIS; its column holds " + std::to_string(width));
    }
    title += *bytes;
    if (column < 3) {
      // resize both pads and cuts: a column over its width (already reported) loses its excess
      // bytes, so the next column starts at its fixed offset. The hidden column is neither padded
      // nor cut.
      title.resize(static_cast<std::size_t>(kTitleColumns[column].first + width), ' ');
    }
  }
  return title;
}

}  // namespace

void buildTitleLine(const SetSourceOutline& outline, SetSourceCompilation& compilation) {
  const bool raw = outline.rawTitle.isGiven();
  // The line that messages point at: raw-title:'s line, else title:'s line, raised to 1 when
  // title: is not given.
  const int titleLine = raw ? outline.rawTitle.line : std::max(outline.columns[0].line, 1);
  const std::string title =
      raw ? rawTitleBytes(outline, compilation) : columnTitleBytes(outline, compilation);
  // At most one of these three checks is reported, in this order; the ones below apply only when
  // title: has text.
  if (!raw && outline.columns[0].text.empty()) {
    compilation.report(titleLine, "no title: begin the source with a \"title:\" line");
  } else if (!title.empty() && !isAcceptableFirstByte(static_cast<std::uint8_t>(title[0]))) {
    compilation.report(titleLine,
                       "the title must begin with a full-width character or a half-width "
                       "katakana (a first byte of 0x81 or above)");
  } else if (static_cast<int>(title.size()) > kMaxTitleBytes) {
    compilation.report(titleLine, "the title is " + std::to_string(title.size()) +
                                      " bytes; at most " + std::to_string(kMaxTitleBytes) +
                                      " are kept");
  }
  compilation.checkLineBytes(title, titleLine, "the title");
  compilation.emitTitleLine(title, titleLine);
}

}  // namespace qa98::authoring
