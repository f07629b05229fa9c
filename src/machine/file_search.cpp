/*
 * Implements DOS find-first and find-next over the disk's file list. findFirst keeps the entries
 * whose names pass the 8.3 rule and match the pattern in found_, bumps the search serial and
 * writes that serial and position 0 into the caller's record. findNext continues from the record.
 * deliverNext reads the position from the record, fills in that entry's attribute, time, date,
 * size and name, and stores the next position, so the record alone carries a search's progress.
 * Each new findFirst leaves every older record with a serial that no longer matches.
 */
#include "machine/file_search.h"

#include <cstring>

#include "common/dos_name.h"

namespace qa98::pc98 {

namespace {

// Record layout: bytes 0..3 hold the search serial and bytes 4..7 the next position into found_,
// both little-endian.
constexpr int kSerialOffset = 0;  // reserved bytes 0..20 of the record: our search state
constexpr int kPositionOffset = 4;
constexpr int kAttributeOffset = 21;
constexpr int kTimeOffset = 22;
constexpr int kDateOffset = 24;
constexpr int kSizeOffset = 26;
constexpr std::uint8_t kArchiveAttribute = 0x20;

void storeLittleEndian(FindRecord& record, int offset, std::uint32_t value, int bytes) {
  for (int index = 0; index < bytes; ++index) {
    record.bytes[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
  }
}

std::uint32_t loadLittleEndian(const FindRecord& record, int offset) {
  std::uint32_t value = 0;
  for (int index = 0; index < 4; ++index)
    value |= std::uint32_t{record.bytes[offset + index]} << (8 * index);
  return value;
}

}  // namespace

int FileSearch::findFirst(const char* pattern, int /*attributes: ordinary files only*/,
                          FindRecord& record) {
  found_.clear();
  // A new serial per search, so that findNext refuses records from any earlier search, whose
  // positions would index the wrong list.
  ++serial_;
  const std::string_view wanted = pattern != nullptr ? pattern : "";
  // The search covers the disk's one directory; a pattern with a path finds nothing.
  if (wanted.find_first_of("/\\:") == std::string_view::npos) {
    // listFiles returns a fresh vector, which is why its entries can be moved into found_.
    for (VolumeEntry& entry : disk_.listFiles()) {
      if (!isDosName(entry.name) || !matchesDosPattern(wanted, entry.name)) continue;
      found_.push_back(std::move(entry));
    }
  }
  // The whole record is zeroed first, so reserved bytes past the search state never carry data
  // from an earlier use.
  std::memset(record.bytes, 0, sizeof record.bytes);
  storeLittleEndian(record, kSerialOffset, serial_, 4);
  storeLittleEndian(record, kPositionOffset, 0, 4);
  return deliverNext(record);
}

int FileSearch::findNext(FindRecord& record) {
  // A record from a search that findFirst has since replaced ends at once, rather than reading
  // positions in the new list.
  if (loadLittleEndian(record, kSerialOffset) != serial_) return kDosNoMoreFiles;
  return deliverNext(record);
}

int FileSearch::deliverNext(FindRecord& record) {
  const std::uint32_t position = loadLittleEndian(record, kPositionOffset);
  // With three matches, positions 0, 1 and 2 deliver entries and position 3 ends the search; the
  // same holds for a position that was never stored here.
  if (position >= found_.size()) return kDosNoMoreFiles;
  const VolumeEntry& entry = found_[position];
  storeLittleEndian(record, kPositionOffset, position + 1, 4);
  record.bytes[kAttributeOffset] = kArchiveAttribute;
  storeLittleEndian(record, kTimeOffset, entry.dosTime, 2);
  storeLittleEndian(record, kDateOffset, entry.dosDate, 2);
  // The size field is 4 bytes, so a file of 4 GiB or more reports 0xffffffff.
  const auto size = entry.size > 0xffffffff ? 0xffffffffu : static_cast<std::uint32_t>(entry.size);
  storeLittleEndian(record, kSizeOffset, size, 4);
  // The name area is zeroed before copying, so a name shorter than the previous one leaves only
  // zeros after it.
  std::memset(record.bytes + kFindNameOffset, 0, sizeof record.bytes - kFindNameOffset);
  std::memcpy(record.bytes + kFindNameOffset, entry.name.data(),
              entry.name.size());  // 8.3: 12 bytes
  return 0;
}

}  // namespace qa98::pc98
