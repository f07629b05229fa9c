#pragma once
// What every host is given when it is made: the host options and the writers that the
// automation options asked for.

#include <memory>
#include <string>

#include "hosts/options.h"
#include "machine/host.h"

namespace qa98::host {

class BuzzerRecording;
class SnapshotWriter;
class TraceWriter;

struct HostContext {
  const HostOptions& options;
  // Null unless --snapshot-dir was given; a host calls it each time the program waits in
  // waitKey with an empty type-ahead queue, before it types the next key.
  SnapshotWriter* snapshots = nullptr;
  // Null unless --trace was given; the machine already reports to it, a host adds its events
  // through Machine::traceHostEvent.
  TraceWriter* trace = nullptr;
  // Null unless --wav was given; a host feeds it the buzzer's events (recordFrom) instead of
  // dropping them.
  BuzzerRecording* recording = nullptr;
};

// Makes the window host. Returns null with a one-line reason in `error` when no window can be
// opened; the caller then falls back or reports the reason.
using WindowHostFactory = std::unique_ptr<pc98::Host> (*)(const HostContext& context,
                                                          std::string& error);

// The window host, where qa98 was built with one.
struct WindowSupport {
  // Whether a window can be shown here, asked before anything is made: empty, or a one-line
  // reason (no display can be reached, or only a driver that shows nothing). When it can, the
  // window system stays ready for `make`.
  std::string (*probe)();
  WindowHostFactory make;
};

}  // namespace qa98::host
