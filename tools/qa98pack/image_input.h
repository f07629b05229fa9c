#pragma once
// An image or archive named on qa98pack's command line, "IMAGE[:/FOLDER]", and the folder of
// it that a command works on: the one given, else the one that holds a set.

#include <filesystem>
#include <optional>
#include <string>

#include "qa98pack/argument_parser.h"
#include "volumes/disk_contents.h"

namespace qa98::pack {

struct ImageArgument {
  std::filesystem::path path;
  std::string folder;  // UTF-8; empty: not given
  int disk = 0;        // --disk N; 0: the first
};

// The argument names the file as a whole when such a file exists; else ":/FOLDER" at its end
// names a folder inside (":" is legal in file names). --folder and --disk of `parsed` join it.
// Nothing with the problem for a bad --disk or two folders.
std::optional<ImageArgument> imageArgument(const std::string& argument,
                                           const ParsedArguments& parsed, std::string& problem);

// True when the path names an ordinary file: an image or archive rather than a directory.
bool isImageFile(const std::filesystem::path& path);

struct SetFolder {
  volumes::DiskContents contents;
  volumes::FolderPath folder;
  std::string shown;  // "set.d88:/QA" for messages
};

// The contents and the folder to work on. Nothing, with one line in `problem`, when the file
// is no image or archive this reader knows ("not a disk this reader knows: ..."), the folder
// is missing, or several folders hold sets and none was chosen.
std::optional<SetFolder> openSetFolder(const ImageArgument& argument, std::string& problem);

}  // namespace qa98::pack
