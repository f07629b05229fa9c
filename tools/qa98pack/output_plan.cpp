/*
 * Collects the files a command will write under one output directory, checks them all, and only
 * then writes them. add only records name, bytes and origin. refusals inspects the file system
 * without changing it. write hands every file to StagedFiles and moves them into place together.
 * carryOut joins the two, so that writing happens only when refusals found nothing, and puts
 * warnings about unfinished folders first.
 */
#include "qa98pack/output_plan.h"

#include <map>
#include <set>

#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"
#include "qa98pack/staged_files.h"

namespace qa98::pack {

namespace fs = std::filesystem;

void OutputPlan::add(const fs::path& name, std::string bytes, const std::string& origin) {
  files_.push_back({name, std::move(bytes), origin});
}

Diagnostics OutputPlan::refusals(const std::vector<fs::path>& inputs, Overwrite overwrite) const {
  Diagnostics found;
  std::map<fs::path, std::string> origins;
  std::set<fs::path> checkedFolders;
  for (const PlannedFile& file : files_) {
    const fs::path path = directory_ / file.name;
    const std::string shown = path.string();
    // Names are compared as given, relative to the directory. A second file under a taken name is
    // reported with both origins and is not checked further.
    const auto [earlier, isNew] = origins.emplace(file.name, file.origin);
    if (!isNew) {
      found.push_back(
          {shown, 0, "both " + earlier->second + " and " + file.origin + " would be written here"});
      continue;
    }
    // Each ancestor of the name is checked up to the top, e.g. "portraits" for "portraits/00.png".
    // checkedFolders makes a folder shared by many files reported only once.
    for (fs::path folder = file.name.parent_path(); !folder.empty();
         folder = folder.parent_path()) {
      if (!checkedFolders.insert(folder).second) continue;
      std::error_code error;
      // symlink_status does not follow links, so a link is seen as a link. On an error the status
      // reads as not existing and nothing is reported.
      const fs::file_status status = fs::symlink_status(directory_ / folder, error);
      if (fs::is_symlink(status)) {
        found.push_back({(directory_ / folder).string(), 0,
                         "is a symbolic link, which qa98pack does not follow"});
      } else if (fs::exists(status) && !fs::is_directory(status)) {
        found.push_back({(directory_ / folder).string(), 0, "is in the way: not a directory"});
      }
    }
    bool isInput = false;
    for (const fs::path& input : inputs) isInput = isInput || isSameFile(path, input);
    if (isInput) {
      found.push_back({shown, 0, "is one of the inputs: write the output elsewhere"});
      continue;
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // A directory in the way is refused whatever `overwrite` is; an existing file or link is
    // refused only when it is Overwrite::refuse.
    if (fs::is_directory(status)) {
      found.push_back({shown, 0, "is a directory"});
    } else if (fs::exists(status) && overwrite == Overwrite::refuse) {
      found.push_back({shown, 0,
                       std::string(fs::is_symlink(status) ? "a symbolic link" : "a file") +
                           " is already there: remove it, or give --force to replace it"});
    }
  }
  return found;
}

Diagnostics OutputPlan::write(Overwrite overwrite) const {
  std::string reason;
  const auto staged = StagedFiles::open(directory_, reason);
  if (!staged) return {{directory_.string(), 0, reason}};
  for (const PlannedFile& file : files_) {
    const FileWriteResult written = staged->add(file.name, file.bytes);
    // The first failed add ends the write with one diagnostic, and no later file is staged.
    if (!written.succeeded()) {
      return {{(directory_ / file.name).string(), 0,
               written.reason + " (nothing in " + directory_.string() + " was changed)"}};
    }
  }
  if (const auto failure = staged->moveIntoPlace(overwrite)) return {*failure};
  return {};
}

Diagnostics OutputPlan::carryOut(const std::vector<fs::path>& inputs, Overwrite overwrite) const {
  // Warnings about unfinished folders come first and are returned even when nothing is written.
  Diagnostics found = unfinishedFolders(directory_);
  Diagnostics outcome = refusals(inputs, overwrite);
  if (outcome.empty()) outcome = write(overwrite);
  found.insert(found.end(), outcome.begin(), outcome.end());
  return found;
}

}  // namespace qa98::pack
