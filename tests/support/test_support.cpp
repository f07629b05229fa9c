/*
 * Scoped filesystem helpers for tests, whole-file reads and writes, and the descriptor setup a
 * forked child runs before exec.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace qa98::test {

TemporaryDirectory::TemporaryDirectory() {
  std::random_device random;
  // The name joins a random number and the attempt index. create_directory returns false when the
  // name already exists, so up to 100 names are tried before throwing.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("qa98-test-" + std::to_string(random()) + std::to_string(attempt));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // Owner permissions are added back first, so a tree a test made unreadable or unwritable can
  // still be removed. The error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& path)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path);
}

CurrentDirectory::~CurrentDirectory() {
  std::filesystem::current_path(previous_);
}

std::string readWholeFile(const std::filesystem::path& path) {
  // Binary mode passes every byte through unchanged, including CR and NUL.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

bool prepareChildForExec(const char* directory, const char* outputPath, const char* errorPath) {
  // The open results are checked only in the final expression. && stops at the first failure, so
  // the later dup2 and chdir calls are skipped. New files get mode 0600.
  const int input = open("/dev/null", O_RDONLY);
  const int output = open(outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int error = open(errorPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  return input >= 0 && output >= 0 && error >= 0 && dup2(input, 0) >= 0 && dup2(output, 1) >= 0 &&
         dup2(error, 2) >= 0 && chdir(directory) == 0;
}

}  // namespace qa98::test
