#pragma once
// The bytes of an image file, read where they lie (positioned reads, never the whole file), or
// of a buffer for the fuzzers and the tests.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace qa98::volumes {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() const = 0;
  // Exactly `bytes.size()` bytes from `offset`; throws UnknownDisk when any of them lies past
  // the end or cannot be read.
  virtual void readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const = 0;
};

// An ordinary file, kept open for reading; a FIFO, a device or a folder is refused without
// being opened in a way that blocks. Null with the system's reason in `error`.
std::shared_ptr<ByteSource> openFileSource(const std::filesystem::path& path, std::string& error);

std::shared_ptr<ByteSource> memorySource(std::string bytes);

// Throws UnknownDisk unless [offset, offset + count) lies inside `limit` bytes; says `what`.
void requireInside(std::uint64_t offset, std::uint64_t count, std::uint64_t limit,
                   const char* what);

}  // namespace qa98::volumes
