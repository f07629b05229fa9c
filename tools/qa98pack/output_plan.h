#pragma once
// The files a command writes into an output directory, checked as a whole before the first is
// written: two inputs that give one name, an output that is one of the inputs, a file already
// there (an author's edited source, say; replaced only with --force), a folder on the way that
// is a symbolic link. Then each file is written safely (file_io.h).

#include <filesystem>
#include <string>
#include <vector>

#include "qa98pack/diagnostics.h"

namespace qa98::pack {

enum class Overwrite { refuse, replace };

class OutputPlan {
 public:
  explicit OutputPlan(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // `name` is relative to the directory ("portraits/00.png"); `origin` the input it comes from.
  void add(const std::filesystem::path& name, std::string bytes, const std::string& origin);

  // Every reason not to write, before anything is written.
  Diagnostics refusals(const std::vector<std::filesystem::path>& inputs, Overwrite overwrite) const;
  // Makes the folders and writes the files; stops at the first that fails, with its reason.
  Diagnostics write() const;

  const std::filesystem::path& directory() const { return directory_; }
  std::size_t size() const { return files_.size(); }

 private:
  struct PlannedFile {
    std::filesystem::path name;
    std::string bytes;
    std::string origin;
  };

  std::filesystem::path directory_;
  std::vector<PlannedFile> files_;
};

}  // namespace qa98::pack
