#pragma once
// A small data directory for the window and sound tests: one Q&A set whose lines are known
// byte for byte, and an image data file of colourful portraits of our own.

#include <filesystem>
#include <string>
#include <vector>

namespace qa98::test {

// The set's lines: the title, one question group, the separator, one answer.
const std::vector<std::string>& fixtureLines();
// The lines the presentation types, in order.
std::vector<std::string> fixtureTypedLines();

// Writes qatxt.1 and qaimg.dat into `directory`.
void writeFixtureData(const std::filesystem::path& directory);

}  // namespace qa98::test
