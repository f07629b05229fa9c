/*
 * Opens files from the machine's disk directory into a table of eight slots, handed out as DOS
 * handles 5..12. A handle goes back to its slot by subtracting kFirstHandle. Only ordinary files
 * are kept open. Closing a file empties its slot for the next open.
 */
#include "platform/pc98/file_table.h"

#include <sys/stat.h>

#include <string_view>

namespace qa98::pc98 {

FileTable::~FileTable() {
  closeAll();
}

int FileTable::open(const char* name) {
  if (name == nullptr) return -1;
  // A DOS program opens files of its current directory: a name never reaches past the disk.
  const std::string_view wanted = name;
  // Any slash, backslash or colon is refused, so only a plain name inside the disk directory is
  // opened.
  if (wanted.empty() || wanted.find_first_of("/\\:") != std::string_view::npos) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    // The first free slot is taken: with slots 0 and 1 in use, the next open returns handle 7.
    // When the table is full, no file is opened at all.
    if (files_[slot] != nullptr) continue;
    std::FILE* file = std::fopen((disk_ / wanted).c_str(), "rb");
    if (file == nullptr) return -1;
    struct stat status {};
    // A directory or device that fopen accepts is closed again and refused.
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
      std::fclose(file);
      return -1;
    }
    files_[slot] = file;
    return kFirstHandle + slot;
  }
  return -1;
}

std::FILE* FileTable::fileFor(int handle) const {
  const int slot = handle - kFirstHandle;
  // Handles below 5 (the standard devices) or past the table give null, so readByte and close
  // ignore them.
  if (slot < 0 || slot >= kSlots) return nullptr;
  return files_[slot];
}

int FileTable::readByte(int handle) {
  std::FILE* file = fileFor(handle);
  if (file == nullptr) return -1;
  const int byte = std::fgetc(file);
  // The end of the file and a read error both come back as -1.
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
