/*
 * Implements StagedFiles. open makes a locked temporary folder with new/ and replaced/ inside the
 * target directory, and add writes each file into new/ under its relative name. moveIntoPlace then
 * renames the files into the directory in the order added, setting aside any file they replace.
 * When a move fails, moveBack undoes the earlier moves in reverse and removes the folders made for
 * them. The flock on the folder is held for the object's whole life, which is how
 * unfinishedFolders tells a dead run's folder from a live one.
 */
#include "qa98pack/staged_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qa98::pack {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewFiles = "new";
constexpr const char* kReplacedFiles = "replaced";

// The folders on the way to `name` inside `root` that are missing, made, outermost first.
bool makeFoldersFor(const fs::path& root, const fs::path& name, std::vector<fs::path>& made) {
  // Only folders this call creates are recorded, so folders that were already there are never
  // removed on undo; the first error stops the walk, keeping the folders made so far in the list.
  fs::path folder = root;
  for (const fs::path& part : name.parent_path()) {
    folder /= part;
    std::error_code error;
    if (fs::create_directory(folder, error)) made.push_back(folder);
    if (error) return false;
  }
  return true;
}

// Takes the lock of a folder; -1 when another process holds it or it cannot be opened.
int lockFolder(const fs::path& folder) {
  // O_NOFOLLOW keeps a symlink with the folder's name from being opened and locked in its place;
  // O_CLOEXEC keeps the descriptor from passing to programs this process runs.
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return -1;
  // LOCK_NB makes a lock that is already held fail at once instead of waiting.
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace

std::unique_ptr<StagedFiles> StagedFiles::open(const fs::path& directory, std::string& reason) {
  std::error_code error;
  // Whether the directory was already there decides whether failures and the destructor remove it
  // again; symlink_status counts even a dangling link as present.
  const bool existed = fs::exists(fs::symlink_status(directory, error));
  fs::create_directories(directory, error);
  if (error) {
    reason = "cannot make the directory: " + error.message();
    return nullptr;
  }
  // mkdtemp replaces the six X's in the string itself with a unique suffix and creates the folder
  // with owner-only permissions.
  std::string pattern = (directory / (std::string(kUnfinishedFolderPrefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    reason = std::string("cannot make a folder for the new files in it: ") + std::strerror(errno);
    // Only the directory itself is removed, and only when it is empty.
    if (!existed) fs::remove(directory, error);
    return nullptr;
  }
  const fs::path folder = pattern;
  // A failed lock and a failed new/ or replaced/ are handled together below, and both lead to
  // removing the whole folder.
  const int lock = lockFolder(folder);
  fs::create_directory(folder / kNewFiles, error);
  if (!error) fs::create_directory(folder / kReplacedFiles, error);
  if (lock < 0 || error) {
    reason = "cannot prepare the folder for the new files in it";
    if (lock >= 0) ::close(lock);
    fs::remove_all(folder, error);
    if (!existed) fs::remove(directory, error);
    return nullptr;
  }
  return std::unique_ptr<StagedFiles>(new StagedFiles(directory, folder, lock, !existed));
}

StagedFiles::~StagedFiles() {
  std::error_code ignored;
  // The folder is removed before the lock is closed: this keeps the directory empty enough for the
  // removal below, and it keeps a scan by another run from reporting the folder as left behind
  // while it is still being removed.
  fs::remove_all(folder_, ignored);
  ::close(lock_);
  // Only an empty directory is removed.
  if (madeDirectory_) fs::remove(directory_, ignored);
}

FileWriteResult StagedFiles::add(const fs::path& name, std::string_view bytes) {
  std::vector<fs::path> made;
  // Folders made under new/ are not tracked, because the destructor's remove_all takes them with
  // everything else.
  if (!makeFoldersFor(folder_ / kNewFiles, name, made)) {
    return {EIO, "cannot make a folder for it beside the directory's files"};
  }
  FileWriteResult written = writeFileAtomically(folder_ / kNewFiles / name, bytes);
  // Only files written in full are moved later; after a failed add, the files staged earlier stay
  // staged.
  if (written.succeeded()) names_.push_back(name);
  return written;
}

std::optional<Diagnostic> StagedFiles::moveIntoPlace(Overwrite overwrite) {
  std::vector<Moved> moved;
  std::vector<fs::path> madeFolders;
  // Every failure undoes all earlier moves before the diagnostic is built, which is what lets its
  // message say that nothing was changed.
  const auto fail = [&](const fs::path& name, const std::string& reason) {
    moveBack(moved, madeFolders);
    return Diagnostic{(directory_ / name).string(), 0,
                      reason + " (nothing in " + directory_.string() + " was changed)"};
  };
  for (const fs::path& name : names_) {
    const fs::path target = directory_ / name;
    if (!makeFoldersFor(directory_, name, madeFolders)) {
      return fail(name, "cannot make the folder for it");
    }
    std::error_code error;
    // With refuse, nothing is moved aside, and a file already at the target is left for the
    // placing rename below to meet.
    const bool replacing =
        overwrite == Overwrite::replace && fs::exists(fs::symlink_status(target, error));
    if (replacing) {
      std::vector<fs::path> ignored;
      // The result is not checked, because a folder that is still missing shows up as a failure of
      // the move aside.
      makeFoldersFor(folder_ / kReplacedFiles, name, ignored);
      const FileWriteResult aside =
          moveFileIntoPlace(target, folder_ / kReplacedFiles / name, Overwrite::refuse);
      if (!aside.succeeded()) return fail(name, "cannot move the old file aside: " + aside.reason);
    }
    const FileWriteResult placed =
        moveFileIntoPlace(folder_ / kNewFiles / name, target, Overwrite::refuse);
    if (!placed.succeeded()) {
      // The old file is put straight back here, since this name is not yet in `moved` for moveBack
      // to restore.
      if (replacing) moveFileIntoPlace(folder_ / kReplacedFiles / name, target, Overwrite::replace);
      return fail(name, placed.error == EEXIST
                            ? "a file appeared here while qa98pack was writing (another run at "
                              "the same time?)"
                            : placed.reason);
    }
    // The flag tells moveBack whether a replaced file must come back after the new one leaves.
    moved.push_back({name, replacing});
  }
  return std::nullopt;
}

// Plain renames: the names are this run's own by now, and a rename that refuses would fail
// where the failure being undone came from.
void StagedFiles::moveBack(const std::vector<Moved>& moved,
                           const std::vector<fs::path>& madeFolders) {
  // Later moves are undone first, so the directory goes back through the same states in reverse.
  for (auto file = moved.rbegin(); file != moved.rend(); ++file) {
    const fs::path target = directory_ / file->name;
    // The new file returns to new/ first, which frees the target for the old file to come back.
    moveFileIntoPlace(target, folder_ / kNewFiles / file->name, Overwrite::replace);
    if (file->replacedOne) {
      moveFileIntoPlace(folder_ / kReplacedFiles / file->name, target, Overwrite::replace);
    }
  }
  std::error_code ignored;
  // Folders are removed innermost first, the reverse of the order they were made in; remove leaves
  // any folder that still holds other files.
  for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder) {
    fs::remove(*folder, ignored);
  }
}

Diagnostics unfinishedFolders(const fs::path& directory) {
  Diagnostics found;
  std::error_code error;
  // A directory that cannot be read ends the loop at once, so the result is no warnings rather
  // than an error.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    // is_directory follows links, so the is_symlink test is the one that keeps a link to a
    // directory out.
    if (!name.starts_with(kUnfinishedFolderPrefix) || !entry.is_directory(error) ||
        entry.is_symlink(error)) {
      continue;
    }
    // Getting the lock shows that no live process holds it; it is released at once so the folder
    // can be dealt with later.
    const int lock = lockFolder(entry.path());
    if (lock < 0) continue;  // a run still going
    ::close(lock);
    found.push_back({entry.path().string(), 0,
                     "an earlier qa98pack run stopped while moving its files into " +
                         directory.string() +
                         ": new/ holds the files it had not moved yet, replaced/ the files they "
                         "replaced; move back what you need, then remove this folder",
                     Severity::warning});
  }
  return found;
}

}  // namespace qa98::pack
