#include "volumes/directory_volume.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "common/dos_name.h"

namespace qa98::volumes {

namespace {

// The file's modification time as DOS keeps it, in local time; years before 1980 count as 1980.
void setDosTime(const struct stat& status, pc98::VolumeEntry& entry) {
  std::tm local{};
  localtime_r(&status.st_mtime, &local);
  entry.dosTime =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  const int year = local.tm_year + 1900 - 1980;
  entry.dosDate = static_cast<std::uint16_t>(((year < 0 ? 0 : year) << 9) |
                                             ((local.tm_mon + 1) << 5) | local.tm_mday);
}

class DescriptorFile final : public pc98::VolumeFile {
 public:
  explicit DescriptorFile(int descriptor) : descriptor_(descriptor) {}
  ~DescriptorFile() override { ::close(descriptor_); }
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  std::size_t read(std::span<std::uint8_t> bytes) override {
    for (;;) {
      const ssize_t count = ::read(descriptor_, bytes.data(), bytes.size());
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) return 0;
    }
  }

 private:
  int descriptor_;
};

// Only an ordinary file is opened, and never in a way that can block: opening a FIFO waits
// for a writer, and opening a device may act on it. So a file that is not an ordinary one is
// left unopened, and the open itself does not wait (O_NONBLOCK) in case the name was replaced
// by a FIFO in between; what was opened is checked again before it is read.
int openOrdinaryFile(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  const int flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace

std::vector<pc98::VolumeEntry> DirectoryVolume::listFiles() {
  std::vector<pc98::VolumeEntry> entries;
  DIR* directory = opendir(directory_.c_str());
  if (directory == nullptr) return entries;
  while (const dirent* found = readdir(directory)) {
    const std::string_view name = found->d_name;
    if (!isDosName(name)) continue;
    struct stat status {};
    // stat follows a symbolic link: it counts as what it points to.
    if (stat((directory_ / name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    pc98::VolumeEntry entry;
    entry.name = name;
    entry.size = static_cast<std::uint64_t>(status.st_size);
    setDosTime(status, entry);
    entries.push_back(std::move(entry));
  }
  closedir(directory);
  return entries;
}

std::unique_ptr<pc98::VolumeFile> DirectoryVolume::openFile(std::string_view name) {
  const int descriptor = openOrdinaryFile(directory_ / name);
  if (descriptor < 0) return nullptr;
  return std::make_unique<DescriptorFile>(descriptor);
}

}  // namespace qa98::volumes
