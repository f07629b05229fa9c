/*
 * Reads whole regular files up to a size limit, words why such a read failed, and tells whether
 * two paths name one file. readFileBytes returns nothing on any failure. unreadableReason, called
 * afterwards, checks the path again to pick its words, so it can describe a file that changed in
 * between.
 */
#include "qa98pack/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qa98::pack {

std::optional<std::string> readFileBytes(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  // O_NONBLOCK keeps the open from waiting if a FIFO took the file's place after the check above;
  // the fstat below then refuses it.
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
      // A read interrupted by a signal is retried.
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        bytes.reset();
        break;
      }
      if (count == 0) break;  // the file got shorter meanwhile
      got += static_cast<std::size_t>(count);
    }
    // A file that shrank during the read yields only the bytes actually read.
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

bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
  std::error_code error;
  // equivalent reports an error when either path does not exist, so the fallback compares the
  // normalised paths instead.
  if (std::filesystem::equivalent(first, second, error)) return true;
  // A file not made yet is the same as another only by its path.
  const auto firstPath = std::filesystem::weakly_canonical(first, error);
  if (error) return false;
  const auto secondPath = std::filesystem::weakly_canonical(second, error);
  return !error && firstPath == secondPath;
}

}  // namespace qa98::pack
