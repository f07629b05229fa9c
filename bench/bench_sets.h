#pragma once
// The benchmarks' own data: a set as long as a set can be (150 lines) of full-width text, as
// the samples are written, and a directory holding copies of it beside the image file.

#include <filesystem>
#include <string>
#include <vector>

namespace qa98::bench {

// The lines of the 150-line set: the title, eight question groups of four rows, the separator,
// and eight answers of 13 or 14 lines with an empty line between two.
std::vector<std::string> fullSetLines();

// A fresh directory under the temporary directory with `sets` copies of the set (qatxt.1 ...)
// and an image data file; removed by the caller.
std::filesystem::path makeDataDirectory(int sets);

}  // namespace qa98::bench
