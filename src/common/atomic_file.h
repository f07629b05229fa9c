#pragma once
// The one way qa98 and qa98pack put a file on the disk: written whole under a hidden temporary
// name beside the target, flushed (the file, then its directory) and renamed onto the target.
// A failure at any step leaves what was there exactly as it was, removes the temporary and
// says why in the system's words. A symbolic link at the target is replaced, never written
// through. Streams that must show what a crashed run did (the trace, the WAV recording) are
// not written this way.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace qa98 {

// What to do when the target already exists.
enum class Overwrite {
  replace,  // the new file takes its place (with its mode)
  refuse,   // the write fails with EEXIST: decided by the rename itself, so no other process
            // can slip a file in between a check and the write
};

struct FileWriteResult {
  int error = 0;       // the errno of the step that failed; 0 when the file is in place
  std::string reason;  // the failure in words: "cannot write the file: No space left on device"

  bool succeeded() const { return error == 0; }
};

FileWriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    Overwrite overwrite = Overwrite::replace);

// Renames a finished file onto `to` in the same file system, by the same rules, and flushes
// the directory. EEXIST when `overwrite` refuses and something is there.
FileWriteResult moveFileIntoPlace(const std::filesystem::path& from,
                                  const std::filesystem::path& to, Overwrite overwrite);

// The system calls a write makes, as one seam: tests put calls that fail in their place to
// see that nothing is lost.
struct FileWriteCalls {
  int (*makeTemporary)(char* pathTemplate);  // mkstemp
  ssize_t (*write)(int descriptor, const void* bytes, std::size_t count);
  int (*flush)(int descriptor);  // fsync
  int (*close)(int descriptor);
  int (*rename)(const char* from, const char* to);
  int (*renameNoReplace)(const char* from, const char* to);  // renameat2(RENAME_NOREPLACE)
  int (*link)(const char* from, const char* to);             // where renameNoReplace answers EINVAL
};

const FileWriteCalls& systemFileWriteCalls();

// Puts a copy of `calls` in place of the system's for its lifetime.
class ScopedFileWriteCalls {
 public:
  explicit ScopedFileWriteCalls(const FileWriteCalls& calls);
  ~ScopedFileWriteCalls();
  ScopedFileWriteCalls(const ScopedFileWriteCalls&) = delete;
  ScopedFileWriteCalls& operator=(const ScopedFileWriteCalls&) = delete;

 private:
  FileWriteCalls calls_;
  const FileWriteCalls* previous_;
};

}  // namespace qa98
