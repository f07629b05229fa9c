#pragma once
// Where a tracing host receives one line per event of the machine.

#include <string_view>

namespace qa98::pc98 {

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // One complete line without its line feed, starting with the virtual time.
  virtual void traceLine(std::string_view line) = 0;
};

}  // namespace qa98::pc98
