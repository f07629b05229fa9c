#pragma once
// DOS file search (functions 4Eh and 4Fh) over the current directory, and the 8.3 name
// matching behind it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace qa98::pc98 {

// True for a name DOS could hold: ASCII, 1..8 characters, optionally a dot and 0..3 more,
// none of the characters DOS reserves.
bool isDosName(std::string_view name);
// Case-insensitive DOS wildcard match ("*" fills its part with "?", "?" matches any character
// or none at the end of a part). The name must be a DOS name.
bool matchesDosPattern(std::string_view pattern, std::string_view name);

class FileSearch {
 public:
  int findFirst(const char* pattern, int attributes, FindRecord& record);
  int findNext(FindRecord& record);

 private:
  int deliverNext(FindRecord& record);

  // The names of the last search, listed at findFirst in the directory's order. The record
  // carries the search's serial number and its position, as DOS keeps its state there.
  std::vector<std::string> found_;
  std::uint32_t serial_ = 0;
};

}  // namespace qa98::pc98
