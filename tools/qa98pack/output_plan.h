#pragma once
// The files a command writes into an output directory, checked as a whole before the first is
// written: two inputs that give one name, an output that is one of the inputs, a file already
// there (an author's edited source, say; replaced only with --force), a folder on the way that
// is a symbolic link. Then all of them are written and put in place together or not at all
// (staged_files.h).

#include <filesystem>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "qa98pack/diagnostics.h"

namespace qa98::pack {

class OutputPlan {
 public:
  explicit OutputPlan(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // `name` is relative to the directory ("portraits/00.png"); `origin` the input it comes from.
  void add(const std::filesystem::path& name, std::string bytes, const std::string& origin);

  // Every reason not to write, before anything is written.
  Diagnostics refusals(const std::vector<std::filesystem::path>& inputs, Overwrite overwrite) const;
  // Writes every file and puts them in place together; on a failure, the reason, and the
  // directory is as it was.
  Diagnostics write(Overwrite overwrite) const;
  // All of it: a warning for each folder an earlier run left unfinished in the directory, then
  // the refusals, or what writing found.
  Diagnostics carryOut(const std::vector<std::filesystem::path>& inputs, Overwrite overwrite) const;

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
