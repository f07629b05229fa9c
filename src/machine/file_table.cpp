#include "machine/private/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace qa98::pc98 {

namespace {

// Only an ordinary file is opened, and never in a way that can block: opening a FIFO waits
// for a writer, and opening a device may act on it. So a file that is not an ordinary one is
// left unopened, and the open itself does not wait (O_NONBLOCK) in case the name was replaced
// by a FIFO in between; what was opened is checked again before it is read.
std::FILE* openOrdinaryFile(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  const int flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) ::close(descriptor);
  return file;
}

}  // namespace

FileTable::~FileTable() {
  closeAll();
}

int FileTable::open(const char* name) {
  if (name == nullptr) return -1;
  // A DOS program opens files of its current directory: a name never reaches past the disk.
  const std::string_view wanted = name;
  if (wanted.empty() || wanted.find_first_of("/\\:") != std::string_view::npos) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (files_[slot] != nullptr) continue;
    std::FILE* file = openOrdinaryFile(disk_ / wanted);
    if (file == nullptr) return -1;
    files_[slot] = file;
    return kFirstHandle + slot;
  }
  return -1;
}

std::FILE* FileTable::fileFor(int handle) const {
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kSlots) return nullptr;
  return files_[slot];
}

int FileTable::readByte(int handle) {
  std::FILE* file = fileFor(handle);
  if (file == nullptr) return -1;
  const int byte = std::fgetc(file);
  return byte == EOF ? -1 : byte;
}

void FileTable::close(int handle) {
  std::FILE* file = fileFor(handle);
  if (file == nullptr) return;
  std::fclose(file);
  files_[handle - kFirstHandle] = nullptr;
}

void FileTable::closeAll() {
  for (std::FILE*& file : files_) {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }
}

}  // namespace qa98::pc98
