#pragma once
// Small helpers for bytes held in strings, shared by the commands.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

namespace qa98::authoring {

inline std::span<const std::uint8_t> bytesOf(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// A line as the whole-file reader keeps it: every CR dropped.
inline std::string withoutCarriageReturns(std::string_view bytes) {
  std::string kept;
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept),
               [](char byte) { return byte != '\r'; });
  return kept;
}

// "1 byte", "2 bytes".
inline std::string countOf(std::size_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace qa98::authoring
