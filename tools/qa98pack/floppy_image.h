#pragma once
// A fresh 1.2 MB 2HD floppy of the PC-98 (77 cylinders, 2 heads, 8 sectors of 1,024 bytes a
// track) with a FAT12 file system and a BPB, as DOS's FORMAT made it, holding the given files
// in its root folder; and the containers emulators read it in: D88, FDI, or the raw sectors
// (HDM).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qa98::pack {

inline constexpr std::uint64_t kFloppy2hdBytes = 77 * 2 * 8 * 1024;

struct FloppyFile {
  std::string name;  // an 8.3 name
  std::string bytes;
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = 0;
};

// The raw sectors, or nothing with the reason when the files do not fit (192 names, 1,221
// clusters of 1,024 bytes).
std::optional<std::string> makeFloppy2hd(const std::vector<FloppyFile>& files,
                                         std::string& problem);

// The raw sectors of a 2HD floppy in a container.
std::string wrapAsD88(const std::string& sectors, const std::string& diskName);
std::string wrapAsFdi(const std::string& sectors);

}  // namespace qa98::pack
