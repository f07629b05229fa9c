#pragma once
// Data directories for the end-to-end runs, packed by the project's own encoders: Q&A sets
// whose lines name their place (see present/document_builder.h) and an image file of
// synthetic portraits.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/image_format.h"
#include "formats/text_format.h"
#include "support/document_builder.h"
#include "support/synthetic_portraits.h"
#include "support/test_support.h"

namespace qa98::test {

// "qatxt.001", "qatxt.002", ...: the order the menu lists them in.
inline std::string setFileName(int set) {
  char name[32];
  std::snprintf(name, sizeof name, "qatxt.%03d", set);
  return name;
}

inline void writeSet(const std::filesystem::path& directory, int set,
                     const std::vector<std::string>& lines) {
  test::writeWholeFile(directory / setFileName(set), encodeTextFile(lines));
}

inline void writeImages(const std::filesystem::path& directory) {
  test::writeWholeFile(
      directory / "qaimg.dat",
      encodeImageFile({"QA98 TEST STAGE", "QUESTION", "ANSWER"}, test::syntheticPortraits()));
}

// A directory holding the image file and one set made of these lines.
class OneSetDirectory {
 public:
  explicit OneSetDirectory(const std::vector<std::string>& lines) {
    writeImages(directory_.path());
    writeSet(directory_.path(), 1, lines);
  }
  const std::filesystem::path& path() const { return directory_.path(); }

 private:
  test::TemporaryDirectory directory_;
};

// `count` sets whose title and only question line name them: "Set 007".
class ManySetsDirectory {
 public:
  explicit ManySetsDirectory(int count) {
    writeImages(directory_.path());
    for (int set = 1; set <= count; ++set) {
      char name[32];
      std::snprintf(name, sizeof name, "Set %03d", set);
      // The title begins with a double-byte character, as every title must.
      writeSet(directory_.path(), set,
               {std::string("\x81\x9f") + name, std::string(name) + " question", "", "", "", "/",
                std::string(name) + " answer"});
    }
  }
  const std::filesystem::path& path() const { return directory_.path(); }

 private:
  test::TemporaryDirectory directory_;
};

}  // namespace qa98::test
