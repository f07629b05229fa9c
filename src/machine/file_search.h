#pragma once
// DOS file search (functions 4Eh and 4Fh) over the machine's disk (the volume it was given),
// listed by the 8.3 name rule.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/services.h"
#include "machine/volume.h"

namespace qa98::pc98 {

class FileSearch {
 public:
  explicit FileSearch(Volume& disk) : disk_(disk) {}

  int findFirst(const char* pattern, int attributes, FindRecord& record);
  int findNext(FindRecord& record);

 private:
  int deliverNext(FindRecord& record);

  // The files of the last search, listed at findFirst in the disk's order. The record carries
  // the search's serial number and its position, as DOS keeps its state there.
  Volume& disk_;
  std::vector<VolumeEntry> found_;
  std::uint32_t serial_ = 0;
};

}  // namespace qa98::pc98
