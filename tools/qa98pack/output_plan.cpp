#include "qa98pack/output_plan.h"

#include <map>
#include <set>

#include "common/atomic_file.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"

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
    const auto [earlier, isNew] = origins.emplace(file.name, file.origin);
    if (!isNew) {
      found.push_back(
          {shown, 0, "both " + earlier->second + " and " + file.origin + " would be written here"});
      continue;
    }
    for (fs::path folder = file.name.parent_path(); !folder.empty();
         folder = folder.parent_path()) {
      if (!checkedFolders.insert(folder).second) continue;
      std::error_code error;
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

Diagnostics OutputPlan::write() const {
  for (const PlannedFile& file : files_) {
    const fs::path path = directory_ / file.name;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
      return {{path.parent_path().string(), 0, "cannot make the directory: " + error.message()}};
    }
    const FileWriteResult written = writeFileAtomically(path, file.bytes);
    if (!written.succeeded()) return {{path.string(), 0, written.reason}};
  }
  return {};
}

}  // namespace qa98::pack
