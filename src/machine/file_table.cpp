/*
 * Maps DOS handles to open files of the disk. Each slot holds an opened file, a read buffer and
 * the buffer's fill and read positions, and a slot's handle is kFirstHandle plus its index. open
 * takes the first free slot, readByte serves bytes from the buffer and refills it from the file
 * when it runs out, and close and closeAll release files so their slots can be reused.
 */
#include "machine/private/file_table.h"

#include <string_view>

namespace qa98::pc98 {

int FileTable::open(const char* name) {
  if (name == nullptr) return -1;
  // A DOS program opens files of its current directory: a name never reaches past the disk.
  const std::string_view wanted = name;
  if (wanted.empty() || wanted.find_first_of("/\\:") != std::string_view::npos) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    OpenFile& open = slots_[slot];
    if (open.file != nullptr) continue;
    open.file = disk_.openFile(wanted);
    // A failed open leaves the slot's file null, so the slot stays free.
    if (open.file == nullptr) return -1;
    open.buffer.resize(kBufferBytes);
    open.next = 0;
    open.filled = 0;
    // The slot index is offset by kFirstHandle; slotFor subtracts it again.
    return kFirstHandle + slot;
  }
  return -1;
}

FileTable::OpenFile* FileTable::slotFor(int handle) {
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kSlots || slots_[slot].file == nullptr) return nullptr;
  return &slots_[slot];
}

int FileTable::readByte(int handle) {
  OpenFile* open = slotFor(handle);
  if (open == nullptr) return -1;
  // The buffer is refilled when every byte read so far has been served, which includes the first
  // read after open, where both positions are 0.
  if (open->next == open->filled) {
    open->next = 0;
    open->filled = open->file->read(open->buffer);
    // Zero bytes read means end of file or failure; next and filled stay 0, so the next call tries
    // the file again.
    if (open->filled == 0) return -1;
  }
  return open->buffer[open->next++];
}

void FileTable::close(int handle) {
  if (OpenFile* open = slotFor(handle)) open->file.reset();
}

void FileTable::closeAll() {
  for (OpenFile& open : slots_) open.file.reset();
}

}  // namespace qa98::pc98
