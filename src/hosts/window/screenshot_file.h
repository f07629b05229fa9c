#pragma once
// Where F12 puts the window's picture: the user's pictures folder as the desktop names it
// (`xdg-user-dir PICTURES`), else the home directory; never the directory qa98 was started
// in, which may be a working tree or the sets themselves. A name already there is never
// replaced: the next free "-2", "-3"… is taken.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qa98::host {

// The folder from what `xdg-user-dir PICTURES` printed (nothing when it could not be run) and
// $HOME: the printed folder when it is an absolute path to a directory, else the home
// directory; nothing when neither is there.
std::optional<std::filesystem::path> picturesFolderFrom(std::optional<std::string> xdgAnswer,
                                                        const char* home);

// The same for this user: asks xdg-user-dir once, within a second.
std::optional<std::filesystem::path> picturesFolder();

struct SavedScreenshot {
  std::filesystem::path path;  // where it went, when it did
  std::string error;           // else why not
};

// "FOLDER/qa98-YYYYMMDD-HHMMSS.png" of `when`, local time, with "-2"… when a name is taken,
// written whole (common/atomic_file.h) and never over another file.
SavedScreenshot saveScreenshotPng(const std::filesystem::path& folder, std::string_view pngBytes,
                                  std::time_t when);

}  // namespace qa98::host
