// Any bytes as a portrait PNG for `qa98pack image`, read from memory with exact and with
// nearest colour matching: never a crash; a picture read is a portrait of palette indexes, and
// a refused one always says why.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "qa98pack/portrait_files.h"

namespace {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "portrait invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const auto matching :
       {qa98::pack::ColourMatching::exact, qa98::pack::ColourMatching::nearest}) {
    qa98::authoring::Diagnostics problems;
    const auto pixels = qa98::pack::decodePortraitPng(bytes, "00.png", matching, problems);
    if (!pixels) {
      check(!problems.empty(), "a refused picture without a reason");
      continue;
    }
    for (const std::uint8_t index : *pixels) check(index < qa98::kColourCount, "a palette index");
  }
  return 0;
}
