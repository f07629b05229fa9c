#pragma once
// Helpers shared by the test folders.

#include <filesystem>
#include <string>

namespace qa98::test {

// A fresh empty directory under the system's temporary directory, removed on destruction.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Changes the current directory for the lifetime of the object.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& path);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

std::string readWholeFile(const std::filesystem::path& path);
void writeWholeFile(const std::filesystem::path& path, const std::string& bytes);

// For a forked child about to exec: standard input from /dev/null, standard output and error
// into the files (created or emptied), `directory` as the working directory. Makes only
// async-signal-safe calls; false when a step failed.
bool prepareChildForExec(const char* directory, const char* outputPath, const char* errorPath);

}  // namespace qa98::test
