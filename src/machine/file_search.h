#pragma once
// DOS file search (functions 4Eh and 4Fh) over the machine's disk: a directory of the host,
// listed by the 8.3 name rule.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/services.h"

namespace qa98::pc98 {

class FileSearch {
 public:
  explicit FileSearch(std::filesystem::path disk) : disk_(std::move(disk)) {}

  int findFirst(const char* pattern, int attributes, FindRecord& record);
  int findNext(FindRecord& record);

 private:
  int deliverNext(FindRecord& record);

  // The names of the last search, listed at findFirst in the directory's order. The record
  // carries the search's serial number and its position, as DOS keeps its state there.
  std::filesystem::path disk_;
  std::vector<std::string> found_;
  std::uint32_t serial_ = 0;
};

}  // namespace qa98::pc98
