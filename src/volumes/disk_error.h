#pragma once
// A disk image or archive that the volumes cannot read, with the reason in English ("a cluster
// chain loops at cluster 37"). Every reader throws it at the first thing it cannot account
// for; nothing is read past it.

#include <stdexcept>
#include <string>

namespace qa98::volumes {

class UnknownDisk : public std::runtime_error {
 public:
  explicit UnknownDisk(const std::string& reason) : std::runtime_error(reason) {}
};

// The line a user reads: "not a disk this reader knows: REASON".
inline std::string unknownDiskLine(const std::string& reason) {
  return "not a disk this reader knows: " + reason;
}

}  // namespace qa98::volumes
