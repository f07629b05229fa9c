#pragma once
// Signals that came in from outside and wait for a host to act on them at a safe moment. The
// command line's hosts hold them in a SignalFlag (signal_flag.h); the real-time core and the key
// path see only this, so that they build where there are no signals (the web page).

namespace qa98::host {

class PendingSignals {
 public:
  // True once for each time one of the signals came in since the last call.
  virtual bool take() = 0;

 protected:
  ~PendingSignals() = default;
};

}  // namespace qa98::host
