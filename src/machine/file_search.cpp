#include "machine/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <ctime>

#include "common/dos_name.h"

namespace qa98::pc98 {

namespace {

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
  ++serial_;
  const std::string_view wanted = pattern != nullptr ? pattern : "";
  // The search covers the disk's one directory; a pattern with a path finds nothing.
  if (wanted.find_first_of("/\\:") == std::string_view::npos) {
    if (DIR* directory = opendir(disk_.c_str())) {
      while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (!isDosName(name) || !matchesDosPattern(wanted, name)) continue;
        struct stat status {};
        // stat follows a symbolic link: it counts as what it points to.
        if (stat((disk_ / name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        found_.emplace_back(name);
      }
      closedir(directory);
    }
  }
  std::memset(record.bytes, 0, sizeof record.bytes);
  storeLittleEndian(record, kSerialOffset, serial_, 4);
  storeLittleEndian(record, kPositionOffset, 0, 4);
  return deliverNext(record);
}

int FileSearch::findNext(FindRecord& record) {
  if (loadLittleEndian(record, kSerialOffset) != serial_) return kDosNoMoreFiles;
  return deliverNext(record);
}

int FileSearch::deliverNext(FindRecord& record) {
  const std::uint32_t position = loadLittleEndian(record, kPositionOffset);
  if (position >= found_.size()) return kDosNoMoreFiles;
  const std::string& name = found_[position];
  storeLittleEndian(record, kPositionOffset, position + 1, 4);
  record.bytes[kAttributeOffset] = kArchiveAttribute;
  struct stat status {};
  if (stat((disk_ / name).c_str(), &status) == 0) {
    std::tm local{};
    localtime_r(&status.st_mtime, &local);
    const auto time = static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                                 (local.tm_sec / 2));
    const int year = local.tm_year + 1900 - 1980;
    const auto date = static_cast<std::uint32_t>(((year < 0 ? 0 : year) << 9) |
                                                 ((local.tm_mon + 1) << 5) | local.tm_mday);
    storeLittleEndian(record, kTimeOffset, time, 2);
    storeLittleEndian(record, kDateOffset, date, 2);
    const auto size =
        status.st_size > 0xffffffff ? 0xffffffffu : static_cast<std::uint32_t>(status.st_size);
    storeLittleEndian(record, kSizeOffset, size, 4);
  }
  std::memset(record.bytes + kFindNameOffset, 0, sizeof record.bytes - kFindNameOffset);
  std::memcpy(record.bytes + kFindNameOffset, name.data(), name.size());  // at most 12 bytes
  return 0;
}

}  // namespace qa98::pc98
