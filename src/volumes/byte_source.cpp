/*
 * Reads bytes at given offsets from an open file or from a string in memory, both behind
 * ByteSource, and both bounds-checked by requireInside before any byte is touched. openFileSource
 * checks a path with stat, opens it and checks the descriptor again with fstat; the FileSource it
 * returns owns that descriptor until it is destroyed.
 */
#include "volumes/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

class FileSource final : public ByteSource {
 public:
  FileSource(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
  // The descriptor is closed here, so copies are deleted to keep two objects from closing it.
  ~FileSource() override { ::close(descriptor_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::uint64_t size() const override { return size_; }

  void readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
    requireInside(offset, bytes.size(), size_, "a read");
    std::size_t done = 0;
    // pread may return fewer bytes than asked, so the loop resumes at offset + done; EINTR is
    // retried, and a zero count means the file shrank below the size taken at opening.
    while (done < bytes.size()) {
      const ssize_t count = ::pread(descriptor_, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(offset + done));
      if (count < 0 && errno == EINTR) continue;
      if (count < 0)
        throw UnknownDisk(std::string("cannot read the file: ") + std::strerror(errno));
      if (count == 0) throw UnknownDisk("the file ended while it was being read");
      done += static_cast<std::size_t>(count);
    }
  }

 private:
  int descriptor_;
  std::uint64_t size_;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t size() const override { return bytes_.size(); }
  void readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
    requireInside(offset, bytes.size(), bytes_.size(), "a read");
    // An empty span is skipped since its data pointer may be null; offset may then equal the size.
    if (!bytes.empty()) std::memcpy(bytes.data(), bytes_.data() + offset, bytes.size());
  }

 private:
  std::string bytes_;
};

}  // namespace

void requireInside(std::uint64_t offset, std::uint64_t count, std::uint64_t limit,
                   const char* what) {
  // A subtraction, so offset + count cannot overflow: with limit 100, offset 90 and count 20, 20 >
  // 10 throws.
  if (offset > limit || count > limit - offset) {
    throw UnknownDisk(std::string(what) + " at byte " + std::to_string(offset) +
                      " reaches past the end (" + std::to_string(limit) + " bytes)");
  }
}

std::shared_ptr<ByteSource> openFileSource(const std::filesystem::path& path, std::string& error) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? "a folder" : "not an ordinary file";
    return nullptr;
  }
  // O_NONBLOCK keeps the open from waiting if the name became a FIFO after the stat; fstat then
  // checks what was opened, and its size is kept.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    error = "not an ordinary file";
    return nullptr;
  }
  return std::make_shared<FileSource>(descriptor, static_cast<std::uint64_t>(status.st_size));
}

std::shared_ptr<ByteSource> memorySource(std::string bytes) {
  return std::make_shared<MemorySource>(std::move(bytes));
}

}  // namespace qa98::volumes
