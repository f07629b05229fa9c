#pragma once
// Documents laid out as the reader expects them, with lines that name their own place:
// "Q2-3" is line 3 of question group 2, "A2-07" line 7 of answer block 2.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace qa98::test {

struct BuiltDocument {
  std::vector<std::string> lines;
  // firstAnswerLine[k - 1]: the index of line 1 of answer block k.
  std::vector<int> firstAnswerLine;
  std::vector<int> blockSizes;
};

inline std::string questionLine(int group, int line) {
  char text[32];
  std::snprintf(text, sizeof text, "Q%d-%d", group, line);
  return text;
}

inline std::string answerLine(int block, int line) {
  char text[32];
  std::snprintf(text, sizeof text, "A%d-%02d", block, line);
  return text;
}

// One question group per answer block, or `groups` groups when more are asked for.
inline BuiltDocument buildDocument(const std::vector<int>& blockSizes, int groups = 0) {
  BuiltDocument document;
  document.blockSizes = blockSizes;
  document.lines.push_back("\x82\xa0\x82\xa2");  // the title, "あい"
  const int groupCount = std::max<int>(groups, static_cast<int>(blockSizes.size()));
  for (int group = 1; group <= std::max(groupCount, 1); ++group) {
    for (int line = 1; line <= 4; ++line) document.lines.push_back(questionLine(group, line));
  }
  document.lines.push_back("/");
  for (std::size_t block = 0; block < blockSizes.size(); ++block) {
    if (block > 0) document.lines.push_back("");
    document.firstAnswerLine.push_back(static_cast<int>(document.lines.size()));
    for (int line = 1; line <= blockSizes[block]; ++line) {
      document.lines.push_back(answerLine(static_cast<int>(block) + 1, line));
    }
  }
  return document;
}

}  // namespace qa98::test
