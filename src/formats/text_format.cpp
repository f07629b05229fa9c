#include "formats/text_format.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/shift_jis.h"
#include "formats/data_keys.h"

namespace qa98 {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

}  // namespace

LineSplitter::LineSplitter(LineTable& table) : table_(table) {
  table_.lineCount = 0;
}

void LineSplitter::addByte(std::uint8_t decoded) {
  if (isFull() || overlong_) return;
  // Every byte but LF counts, CRs too, so the 65,537th byte of a line without its LF refuses the
  // file.
  if (decoded != kLineFeed && ++runLength_ > kMaxLineRunBytes) {
    overlong_ = true;
    return;
  }
  if (decoded == kCarriageReturn) return;
  if (decoded != kLineFeed) {
    // One byte past the slot is kept to know that the line is cut; the rest is dropped.
    if (pendingLength_ <= kMaxLineBytes) pending_[pendingLength_++] = decoded;
    return;
  }
  // Only a LF reaches here, so bytes after the last LF stay in pending_ and never become a line;
  // the cut keeps at most 69 bytes.
  const int length = lengthCutAtCharacter(pending_, pendingLength_, kMaxLineBytes);
  char* slot = table_.lines[table_.lineCount];
  std::memcpy(slot, pending_, static_cast<std::size_t>(length));
  slot[length] = '\0';
  ++table_.lineCount;
  pendingLength_ = 0;
  runLength_ = 0;
}

void TitleCollector::addByte(std::uint8_t decoded) {
  if (hasLineEnd_ || isOverlong()) return;
  if (decoded == kLineFeed) {
    hasLineEnd_ = true;
    return;
  }
  ++runLength_;
  // Keeps up to 80 bytes, one past the title's room; any further byte only marks the title as cut.
  if (keptLength_ <= kMaxTitleBytes) {
    kept_[keptLength_++] = decoded;
  } else {
    overflowed_ = true;
  }
}

void TitleCollector::copyTitle(char (&title)[kTitleBytes]) const {
  int length = 0;
  if (hasLineEnd_) {
    // Without the byte before the LF. When more than 79 bytes remain, kept_ holds the first 80
    // of them, enough to cut at a character boundary.
    length = overflowed_ ? lengthCutAtCharacter(kept_, keptLength_, kMaxTitleBytes)
                         : std::max(keptLength_ - 1, 0);
  }
  std::memcpy(title, kept_, static_cast<std::size_t>(length));
  title[length] = '\0';
}

std::vector<std::uint8_t> decodeBytes(std::span<const std::uint8_t> stored, std::uint8_t key) {
  std::vector<std::uint8_t> decoded(stored.size());
  std::transform(stored.begin(), stored.end(), decoded.begin(),
                 [key](std::uint8_t byte) { return decodeByte(byte, key); });
  return decoded;
}

std::optional<std::vector<std::string>> decodeTextFile(std::span<const std::uint8_t> stored,
                                                       std::uint8_t key) {
  if (stored.empty() || !isAcceptableFirstByte(decodeByte(stored[0], key))) {
    return std::nullopt;
  }
  auto table = std::make_unique<LineTable>();
  LineSplitter splitter(*table);
  for (const std::uint8_t byte : stored) {
    // Bytes after the 150th line are never looked at, so a long line there does not refuse the
    // file.
    if (splitter.isFull() || splitter.isOverlong()) break;
    splitter.addByte(decodeByte(byte, key));
  }
  // A file without any LF makes no line and is refused like an overlong one.
  if (table->lineCount == 0 || splitter.isOverlong()) return std::nullopt;
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(table->lineCount));
  for (int index = 0; index < table->lineCount; ++index) lines.emplace_back(table->lines[index]);
  return lines;
}

std::optional<std::string> decodeTitle(std::span<const std::uint8_t> stored, std::uint8_t key) {
  if (stored.empty() || !isAcceptableFirstByte(decodeByte(stored[0], key))) {
    return std::nullopt;
  }
  TitleCollector collector;
  for (const std::uint8_t byte : stored) {
    if (collector.hasLineEnd() || collector.isOverlong()) break;
    collector.addByte(decodeByte(byte, key));
  }
  // Without a LF among the bytes read there is no title.
  if (!collector.hasLineEnd()) return std::nullopt;
  char title[kTitleBytes];
  collector.copyTitle(title);
  return std::string(title);
}

std::string encodeTextFile(const std::vector<std::string>& lines) {
  std::string stored;
  const auto append = [&stored](std::uint8_t decoded) {
    stored.push_back(static_cast<char>(encodeByte(decoded, kTextKey)));
  };
  for (const std::string& line : lines) {
    for (const char byte : line) append(static_cast<std::uint8_t>(byte));
    append(kCarriageReturn);
    append(kLineFeed);
  }
  return stored;
}

RawTextLines splitRawLines(std::span<const std::uint8_t> decoded) {
  RawTextLines raw;
  const std::string_view bytes(reinterpret_cast<const char*>(decoded.data()), decoded.size());
  std::size_t start = 0;
  // Example: A, CR, LF, B gives one line, A with its CR, and the tail B; a file ending in LF has
  // an empty tail, and one without any LF is all tail.
  for (std::size_t end; (end = bytes.find(static_cast<char>(kLineFeed), start)) != bytes.npos;
       start = end + 1) {
    raw.lines.emplace_back(bytes.substr(start, end - start));
  }
  raw.tail = bytes.substr(start);
  return raw;
}

std::string encodeRawTextLines(const RawTextLines& raw, std::uint8_t key) {
  std::string stored;
  const auto append = [&stored, key](char decoded) {
    stored.push_back(static_cast<char>(encodeByte(static_cast<std::uint8_t>(decoded), key)));
  };
  for (const std::string& line : raw.lines) {
    for (const char byte : line) append(byte);
    append(static_cast<char>(kLineFeed));
  }
  for (const char byte : raw.tail) append(byte);
  return stored;
}

}  // namespace qa98
