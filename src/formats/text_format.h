#pragma once
// The byte format of the text data files, free of any I/O: the whole-file reader's line
// splitting, the title reader's title, and the inverse that writes a file from its lines.
// The program's thin readers feed these from the machine's disk; qa98pack, the tests and the
// fuzzers feed them byte spans.
//
// Whatever a file holds, nothing is kept past its slot: a line keeps at most 69 bytes, a title
// 79, a document 150 lines, and a cut never ends in the first half of a double-byte character.
// Nor is any file read for ever: a line that runs past 64 KiB without its LF is no text data
// (a data line holds 69 bytes), and both readers refuse the file there.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/data_keys.h"
#include "formats/text_records.h"

namespace qa98 {

inline constexpr int kMaxLineBytes = kLineSlotBytes - 1;  // 69
inline constexpr int kMaxTitleBytes = kTitleBytes - 1;    // 79
// The first decoded byte of a text data file: a double-byte character's first half or a
// half-width katakana, never ASCII and never a line end.
inline constexpr std::uint8_t kLowestFirstByte = 0x81;
// The most bytes a line may run, CRs included, before its LF (or the end of the file).
inline constexpr int kMaxLineRunBytes = 64 * 1024;

constexpr bool isAcceptableFirstByte(std::uint8_t decoded) {
  return decoded >= kLowestFirstByte;
}

// The whole-file reader's splitting of decoded bytes into the lines of a LineTable: every CR
// is dropped, a LF closes a line, bytes after the last LF form no line.
class LineSplitter {
 public:
  // Starts a new document in the table: lineCount becomes 0. Other slots are left alone.
  explicit LineSplitter(LineTable& table);

  void addByte(std::uint8_t decoded);
  // True once the table holds its last line: later bytes cannot change it.
  bool isFull() const { return table_.lineCount >= kMaxLines; }
  // True once a line has run past kMaxLineRunBytes: the file is refused, later bytes ignored.
  bool isOverlong() const { return overlong_; }

 private:
  LineTable& table_;
  int runLength_ = 0;
  bool overlong_ = false;
  // The current line's first bytes: one more than a slot holds, to see whether it is cut.
  std::uint8_t pending_[kMaxLineBytes + 1];
  int pendingLength_ = 0;
};

// The title reader's title: the bytes of line 0 up to its LF, less the byte before the LF
// (the CR of a well-formed file), at most 79 of them.
class TitleCollector {
 public:
  // Takes the next decoded byte; ignored once the LF has been seen.
  void addByte(std::uint8_t decoded);
  bool hasLineEnd() const { return hasLineEnd_; }
  // True once the title line has run past kMaxLineRunBytes without its LF: the file is refused.
  bool isOverlong() const { return runLength_ > kMaxLineRunBytes; }
  // The title as a NUL-terminated text; empty until the LF has been seen.
  void copyTitle(char (&title)[kTitleBytes]) const;

 private:
  std::uint8_t kept_[kMaxTitleBytes + 1];
  int keptLength_ = 0;
  int runLength_ = 0;
  bool overflowed_ = false;
  bool hasLineEnd_ = false;
};

// Every stored byte of a span decoded with a key.
std::vector<std::uint8_t> decodeBytes(std::span<const std::uint8_t> stored, std::uint8_t key);

// The lines as the whole-file reader makes them of a stored file (each without its NUL), or
// nothing when the reader refuses the file: empty, a first byte below 0x81, no LF at all, or a
// line of its first 150 that runs past 64 KiB. Files of other tools may be scrambled with
// another key.
std::optional<std::vector<std::string>> decodeTextFile(std::span<const std::uint8_t> stored,
                                                       std::uint8_t key = kTextKey);

// The title as the title reader makes it of a stored file, or nothing when it refuses the file.
std::optional<std::string> decodeTitle(std::span<const std::uint8_t> stored,
                                       std::uint8_t key = kTextKey);

// A text data file as its decoded bytes lie, for writers that must give back every byte: the
// lines between the LFs, each without its LF but with every CR where it stands, and the bytes
// after the last LF, which form no line.
struct RawTextLines {
  std::vector<std::string> lines;
  std::string tail;

  bool operator==(const RawTextLines&) const = default;
};

RawTextLines splitRawLines(std::span<const std::uint8_t> decoded);
// The stored bytes: each line and a LF, then the tail, scrambled with `key`.
std::string encodeRawTextLines(const RawTextLines& raw, std::uint8_t key = kTextKey);

// The stored bytes of a text data file holding these decoded lines (Shift-JIS, without line
// ends): each line followed by CR LF, every byte scrambled with kTextKey. The lines are written
// as given; whether they fit the readers' limits is the caller's concern.
std::string encodeTextFile(const std::vector<std::string>& lines);

}  // namespace qa98
