#include "qa98pack/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qa98::pack {

namespace {

const WriteCalls kSystemCalls = {
    [](char* pathTemplate) { return ::mkstemp(pathTemplate); },
    [](int descriptor, const void* bytes, std::size_t count) {
      return ::write(descriptor, bytes, count);
    },
    [](int descriptor) { return ::fsync(descriptor); },
    [](int descriptor) { return ::close(descriptor); },
    [](const char* from, const char* to) { return std::rename(from, to); },
};

const WriteCalls* currentCalls = &kSystemCalls;

std::string systemReason(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// The mode a new file gets, or the old file's mode when it is replaced.
mode_t modeFor(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    return status.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes a renamed file survive a crash of the system: the directory entry is flushed too.
void flushDirectory(const std::filesystem::path& directory) {
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

std::optional<std::string> readFileBytes(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> bytes;
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) <= maxBytes) {
    bytes.emplace(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t count = ::read(descriptor, bytes->data() + got, bytes->size() - got);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        bytes.reset();
        break;
      }
      if (count == 0) break;  // the file got shorter meanwhile
      got += static_cast<std::size_t>(count);
    }
    if (bytes) bytes->resize(got);
  }
  ::close(descriptor);
  return bytes;
}

std::string unreadableReason(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return "no such file";
  if (!std::filesystem::is_regular_file(path, error)) return "not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxReadBytes) {
    return "the file is " + std::to_string(size) + " bytes: more than any source or data file";
  }
  return "cannot read the file";
}

bool writeFileSafely(const std::filesystem::path& path, std::string_view bytes,
                     std::string& reason) {
  const WriteCalls& calls = *currentCalls;
  std::filesystem::path directory = path.parent_path();
  if (directory.empty()) directory = ".";
  // A hidden name: the machine's file search never lists a temporary left by a crash.
  const std::string pattern = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int descriptor = calls.makeTemporary(temporary.data());
  if (descriptor < 0) {
    reason = systemReason("cannot make a temporary file beside it", errno);
    return false;
  }
  const auto fail = [&](const char* what, int error) {
    reason = systemReason(what, error);
    calls.close(descriptor);
    ::unlink(temporary.data());
    return false;
  };
  ::fchmod(descriptor, modeFor(path));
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
    reason = systemReason("cannot write the file", error);
    return false;
  }
  if (calls.rename(temporary.data(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.data());
    reason = systemReason("cannot put the file in place", error);
    return false;
  }
  flushDirectory(directory);
  return true;
}

const WriteCalls& systemWriteCalls() {
  return kSystemCalls;
}

ScopedWriteCalls::ScopedWriteCalls(const WriteCalls& calls)
    : calls_(calls), previous_(currentCalls) {
  currentCalls = &calls_;
}

ScopedWriteCalls::~ScopedWriteCalls() {
  currentCalls = previous_;
}

bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
  std::error_code error;
  if (std::filesystem::equivalent(first, second, error)) return true;
  // A file not made yet is the same as another only by its path.
  const auto firstPath = std::filesystem::weakly_canonical(first, error);
  if (error) return false;
  const auto secondPath = std::filesystem::weakly_canonical(second, error);
  return !error && firstPath == secondPath;
}

}  // namespace qa98::pack
