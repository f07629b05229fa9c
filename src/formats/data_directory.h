#pragma once
// What the reader looks for in its directory: the image data file by its one name, the text
// data files by a DOS pattern, and how many of those it lists at most.

namespace qa98 {

inline constexpr char kImageFileName[] = "qaimg.dat";
inline constexpr char kTextFilePattern[] = "qatxt.*";
inline constexpr int kMaxTextDataFiles = 150;

}  // namespace qa98
