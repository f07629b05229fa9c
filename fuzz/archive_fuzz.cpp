// Any bytes as an LZH archive (liblhasa) or a ZIP or other archive (libarchive): every entry is
// unpacked within the limits (1 MiB an entry, 10,000 entries, 64 MiB in all) or the archive is
// refused whole; names that reach outside are skipped; what is kept reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "volumes/archive_file_system.h"
#include "volumes/byte_source.h"
#include "volumes/disk_error.h"

namespace {

using namespace qa98::volumes;

void readEverything(const ArchiveFileSystem& files) {
  std::vector<FolderPath> pending{{}};
  std::uint64_t total = 0;
  for (int folders = 0; !pending.empty() && folders < 1024; ++folders) {
    const FolderPath folder = pending.back();
    pending.pop_back();
    for (const FileEntry& entry : files.list(folder)) {
      if (!entry.isFolder) {
        if (entry.size > kMaxArchiveEntryBytes) std::abort();
        total += entry.size;
        if (readWholeFile(files, folder, entry, kMaxArchiveEntryBytes).size() != entry.size) {
          std::abort();
        }
        if (ArchiveFileSystem::isRefusedName({entry.name})) std::abort();
      } else {
        FolderPath inside = folder;
        inside.push_back(entry.name);
        if (ArchiveFileSystem::isRefusedName(inside)) std::abort();
        pending.push_back(inside);
      }
    }
  }
  if (total > kMaxArchiveBytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto source = memorySource(std::string(reinterpret_cast<const char*>(data), size));
  try {
    if (looksLikeLzh(*source)) {
      readEverything(*readLzhArchive(source));
    } else if (const auto archive = readZipOrOtherArchive(source)) {
      readEverything(*archive);
    }
  } catch (const UnknownDisk&) {
  }
  return 0;
}
