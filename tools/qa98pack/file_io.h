#pragma once
// Whole-file reading and writing for the commands. Every write goes through a temporary file
// in the target's directory, flushed to the disk and then renamed over the target: a failure at
// any step leaves the old file exactly as it was, removes the temporary and says why in the
// system's words. A symbolic link at the target is replaced, never written through.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qa98::pack {

// No source or data file comes near this; a larger file is not read at all.
inline constexpr std::uintmax_t kMaxReadBytes = 16 * 1024 * 1024;

// The whole file, or nothing when it is not a regular file, cannot be read or is larger than
// `maxBytes`. A FIFO or a device is refused before it is opened, and again by the open file,
// so that nothing put in a file's place blocks the tool.
std::optional<std::string> readFileBytes(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes = kMaxReadBytes);
// Why readFileBytes gave nothing, in a few words.
std::string unreadableReason(const std::filesystem::path& path);

// Writes `bytes` as the file `path`; false with the reason ("cannot write the file: No space
// left on device") in `reason`.
bool writeFileSafely(const std::filesystem::path& path, std::string_view bytes,
                     std::string& reason);

// The system calls a safe write makes, as one seam: the tests put calls that fail in their
// place to see that nothing is lost.
struct WriteCalls {
  int (*makeTemporary)(char* pathTemplate);  // mkstemp
  ssize_t (*write)(int descriptor, const void* bytes, std::size_t count);
  int (*flush)(int descriptor);  // fsync
  int (*close)(int descriptor);
  int (*rename)(const char* from, const char* to);
};

const WriteCalls& systemWriteCalls();

// Puts a copy of `calls` in place of the system's for its lifetime.
class ScopedWriteCalls {
 public:
  explicit ScopedWriteCalls(const WriteCalls& calls);
  ~ScopedWriteCalls();
  ScopedWriteCalls(const ScopedWriteCalls&) = delete;
  ScopedWriteCalls& operator=(const ScopedWriteCalls&) = delete;

 private:
  WriteCalls calls_;
  const WriteCalls* previous_;
};

// True when the two paths name the same file (the same path, or links to one file).
bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace qa98::pack
