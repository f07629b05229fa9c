#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qa98 {

namespace {

const FileWriteCalls kSystemCalls = {
    [](char* pathTemplate) { return ::mkstemp(pathTemplate); },
    [](int descriptor, const void* bytes, std::size_t count) {
      return ::write(descriptor, bytes, count);
    },
    [](int descriptor) { return ::fsync(descriptor); },
    [](int descriptor) { return ::close(descriptor); },
    [](const char* from, const char* to) { return std::rename(from, to); },
    [](const char* from, const char* to) {
      return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    },
    [](const char* from, const char* to) { return ::link(from, to); },
};

const FileWriteCalls* currentCalls = &kSystemCalls;

FileWriteResult failure(const char* what, int error) {
  return {error, std::string(what) + ": " + std::strerror(error)};
}

std::filesystem::path directoryOf(const std::filesystem::path& path) {
  std::filesystem::path directory = path.parent_path();
  return directory.empty() ? "." : directory;
}

// The mode a new file gets, or the old file's mode when it is replaced.
mode_t modeFor(const std::filesystem::path& path, Overwrite overwrite) {
  struct stat status {};
  if (overwrite == Overwrite::replace && ::stat(path.c_str(), &status) == 0 &&
      S_ISREG(status.st_mode)) {
    return status.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes a renamed file survive a crash of the system: the directory entry is flushed too. Some
// file systems cannot flush a directory; the file is in place all the same.
void flushDirectory(const std::filesystem::path& directory) {
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// The rename onto `to`; 0, or the errno.
int renameOnto(const char* from, const char* to, Overwrite overwrite) {
  const FileWriteCalls& calls = *currentCalls;
  if (overwrite == Overwrite::replace) return calls.rename(from, to) == 0 ? 0 : errno;
  if (calls.renameNoReplace(from, to) == 0) return 0;
  if (errno != EINVAL) return errno;
  // A file system without the flag: a hard link never replaces either, and then the temporary
  // name goes.
  if (calls.link(from, to) != 0) return errno;
  ::unlink(from);
  return 0;
}

}  // namespace

FileWriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    Overwrite overwrite) {
  const FileWriteCalls& calls = *currentCalls;
  const std::filesystem::path directory = directoryOf(path);
  // A hidden name: the machine's file search never lists a temporary left by a crash.
  const std::string pattern = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int descriptor = calls.makeTemporary(temporary.data());
  if (descriptor < 0) return failure("cannot make a temporary file beside it", errno);
  const auto fail = [&](const char* what, int error) {
    calls.close(descriptor);
    ::unlink(temporary.data());
    return failure(what, error);
  };
  // mkstemp makes the file for its owner alone.
  ::fchmod(descriptor, modeFor(path, overwrite));
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t count = calls.write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return fail("cannot write the file", count < 0 ? errno : EIO);
    written += static_cast<std::size_t>(count);
  }
  if (calls.flush(descriptor) != 0) return fail("cannot write the file", errno);
  if (calls.close(descriptor) != 0) {
    const int error = errno;
    ::unlink(temporary.data());
    return failure("cannot write the file", error);
  }
  if (const int error = renameOnto(temporary.data(), path.c_str(), overwrite); error != 0) {
    ::unlink(temporary.data());
    return failure(error == EEXIST ? "cannot put the file in place without replacing"
                                   : "cannot put the file in place",
                   error);
  }
  flushDirectory(directory);
  return {};
}

FileWriteResult moveFileIntoPlace(const std::filesystem::path& from,
                                  const std::filesystem::path& to, Overwrite overwrite) {
  if (const int error = renameOnto(from.c_str(), to.c_str(), overwrite); error != 0) {
    return failure(error == EEXIST ? "cannot put the file in place without replacing"
                                   : "cannot put the file in place",
                   error);
  }
  flushDirectory(directoryOf(to));
  return {};
}

const FileWriteCalls& systemFileWriteCalls() {
  return kSystemCalls;
}

ScopedFileWriteCalls::ScopedFileWriteCalls(const FileWriteCalls& calls)
    : calls_(calls), previous_(currentCalls) {
  currentCalls = &calls_;
}

ScopedFileWriteCalls::~ScopedFileWriteCalls() {
  currentCalls = previous_;
}

}  // namespace qa98
