/*
 * Helpers shared by every FileSystem: comparing names as DOS does, reading a whole file through
 * open and repeated VolumeFile reads, and turning Shift-JIS names into text a user can read.
 */
#include "volumes/file_system.h"

#include "common/cp932.h"
#include "common/shift_jis.h"
#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

char upper(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                              : character;
}

}  // namespace

bool isSameDosName(std::string_view first, std::string_view second) {
  if (first.size() != second.size()) return false;
  bool trailByte = false;
  for (std::size_t index = 0; index < first.size(); ++index) {
    const char a = first[index];
    const char b = second[index];
    if (trailByte ? a != b : upper(a) != upper(b)) return false;
    // Shift-JIS trail bytes can fall in the range of ASCII letters, so the byte after a lead byte
    // is compared exactly; trailByte is then cleared, so a trail byte never starts a new pair
    // itself.
    trailByte = !trailByte && isShiftJisLeadByte(static_cast<std::uint8_t>(a));
  }
  return true;
}

std::string readWholeFile(const FileSystem& files, const FolderPath& folder, const FileEntry& file,
                          std::uint64_t maxBytes) {
  // Checked before open, so an oversized entry is refused without reading its clusters.
  if (file.size > maxBytes) {
    throw UnknownDisk(shownFolder(folder) + "/" + shownName(file.name) + " holds " +
                      std::to_string(file.size) + " bytes, more than " + std::to_string(maxBytes));
  }
  const std::unique_ptr<pc98::VolumeFile> opened = files.open(folder, file);
  std::string bytes(static_cast<std::size_t>(file.size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t count = opened->read(
        std::span(reinterpret_cast<std::uint8_t*>(bytes.data()) + done, bytes.size() - done));
    // A read that returns nothing before the size is reached means the file ended early or hit a
    // read error; looping again would never end.
    if (count == 0) {
      throw UnknownDisk(shownFolder(folder) + "/" + shownName(file.name) +
                        " cannot be read to its end");
    }
    done += count;
  }
  return bytes;
}

std::string shownName(std::string_view shiftJis) {
  std::string safe(shiftJis);
  for (char& byte : safe) {
    // Control bytes are replaced before conversion so a broken name cannot put them into messages.
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) byte = '?';
  }
  return shiftJisToUtf8(safe);
}

std::string shownFolder(const FolderPath& folder) {
  if (folder.empty()) return "/";
  std::string shown;
  for (const std::string& name : folder) shown += "/" + shownName(name);
  return shown;
}

}  // namespace qa98::volumes
