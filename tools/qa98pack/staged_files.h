#pragma once
// Files put into a directory all together or not at all, as far as a file system allows. Each is
// written whole into a folder of its own inside the directory (.qa98pack-unfinished-XXXXXX,
// under new/), and only when all are there are they moved into place, one rename each; a file
// they replace is moved aside into the folder's replaced/ first. A failure at any step leaves
// the directory as it was: moved files go back, replaced ones return. Should the process die
// during the moves, no file is half-written: what was not moved is still in new/, what was
// replaced in replaced/, and the next run names the folder (unfinishedFolders).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "qa98pack/diagnostics.h"

namespace qa98::pack {

inline constexpr std::string_view kUnfinishedFolderPrefix = ".qa98pack-unfinished-";

class StagedFiles {
 public:
  // Makes the folder inside `directory`, and the directory when it is missing; nothing, with the
  // reason, when it cannot.
  static std::unique_ptr<StagedFiles> open(const std::filesystem::path& directory,
                                           std::string& reason);
  // Removes the folder, and the directory when this made it and it stayed empty.
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Writes a file under its name relative to the directory ("portraits/00.png").
  FileWriteResult add(const std::filesystem::path& name, std::string_view bytes);

  // Moves every file into place, in the order added. `refuse` fails at a file that is there by
  // then (another run wrote it meanwhile); `replace` moves such a file aside. On a failure every
  // file moved goes back and the failure is returned.
  std::optional<Diagnostic> moveIntoPlace(Overwrite overwrite);

 private:
  StagedFiles(std::filesystem::path directory, std::filesystem::path folder, int lock,
              bool madeDirectory)
      : directory_(std::move(directory)),
        folder_(std::move(folder)),
        lock_(lock),
        madeDirectory_(madeDirectory) {}

  struct Moved {
    std::filesystem::path name;
    bool replacedOne;
  };
  void moveBack(const std::vector<Moved>& moved,
                const std::vector<std::filesystem::path>& madeFolders);

  std::filesystem::path directory_;
  std::filesystem::path folder_;
  int lock_;  // held while the run lives: the next run tells a live folder from a left one
  bool madeDirectory_;
  std::vector<std::filesystem::path> names_;
};

// A warning for each folder that a run which died during its moves left in `directory`, with
// what it holds and what to do; folders of runs still going are left alone.
Diagnostics unfinishedFolders(const std::filesystem::path& directory);

}  // namespace qa98::pack
