#include "platform/host/terminal/terminal_host.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/host/audio/buzzer_recording.h"
#include "platform/host/automation/snapshot_writer.h"
#include "platform/host/real_time_pacer.h"
#include "platform/host/signal_flag.h"
#include "platform/host/terminal/terminal_frame.h"
#include "platform/host/terminal/terminal_input.h"
#include "platform/pc98/machine.h"

namespace qa98::host {

namespace {

using Clock = std::chrono::steady_clock;

// How long a lone ESC byte waits for the rest of a cursor key's sequence.
constexpr int kEscapeWaitMilliseconds = 50;
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
constexpr auto kInputInterval = std::chrono::milliseconds(10);

// Alternate screen, no automatic wrap (a character in column 80 of row 25 must not scroll).
constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing sensible is left to do with the picture
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

class TerminalHost final : public pc98::Host {
 public:
  TerminalHost(const HostContext& context, const termios& original)
      : original_(original),
        pacing_(!context.options.turbo),
        snapshots_(context.snapshots),
        recording_(context.recording) {
    termios raw = original;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON | ISTRIP | INLCR | IGNCR);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    writeAll(kEnterScreen);
  }

  ~TerminalHost() override {
    writeAll(kLeaveScreen);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &original_);
  }

  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void waitForKey(pc98::Machine& machine) override {
    present(machine);
    if (snapshots_ != nullptr) {
      std::string error;
      snapshots_->write(machine, error);
    }
    while (!typeAvailableKeys(machine, -1)) {
      redrawIfResized(machine);
    }
    pacer_.restartAt(machine.virtualNanoseconds());
  }

  void onTimeAdvanced(pc98::Machine& machine) override {
    passBuzzerOn(machine);
    redrawIfResized(machine);
    const Clock::time_point now = Clock::now();
    if (now >= nextInput_) {
      nextInput_ = now + kInputInterval;
      typeAvailableKeys(machine, 0);
    }
    if (now >= nextFrame_ && machine.screenGeneration() != shownGeneration_) {
      nextFrame_ = now + kFrameInterval;
      present(machine);
    }
    if (pacing_) pacer_.keepPace(machine.virtualNanoseconds());
  }

 private:
  void present(pc98::Machine& machine) {
    shownGeneration_ = machine.screenGeneration();
    writeAll(frame_.render(machine));
  }

  void redrawIfResized(pc98::Machine& machine) {
    if (!resizeSignal_.take()) return;
    writeAll("\x1b[0m\x1b[2J");
    frame_.forgetShownRows();
    present(machine);
  }

  void passBuzzerOn(pc98::Machine& machine) {
    if (recording_ != nullptr) {
      // The recording takes the bells too; the terminal stays silent then.
      recording_->recordFrom(machine);
      return;
    }
    machine.takeBuzzerEdges();  // the terminal has no tone for the buzzer's clicks
    if (!machine.takeBells().empty()) writeAll("\a");
  }

  // Reads what the terminal has sent, waiting up to `timeoutMilliseconds` (-1: for ever) for
  // the first byte, and types the keys into the machine. True when a key (or a break) went in.
  bool typeAvailableKeys(pc98::Machine& machine, int timeoutMilliseconds) {
    if (interruptSignals_.take()) {
      machine.typeBreak();
      return true;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int timeout = timeoutMilliseconds;
    if (input_.hasPending()) {
      // A lone ESC waits a little for the rest of a cursor key's sequence, and no longer.
      const auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pendingSince_);
      const int left = std::max(0, kEscapeWaitMilliseconds - static_cast<int>(waited.count()));
      timeout = timeoutMilliseconds < 0 ? left : std::min(left, timeoutMilliseconds);
    }
    const int ready = poll(&input, 1, timeout);
    std::vector<TerminalKey> keys;
    if (ready > 0) {
      char buffer[64];
      const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
        // The terminal has closed: nobody can type any more, so the run ends as a break.
        machine.typeBreak();
        return true;
      }
      if (count > 0) {
        const bool wasPending = input_.hasPending();
        keys = input_.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
        if (!wasPending && input_.hasPending()) pendingSince_ = Clock::now();
      }
    } else if (ready == 0 && input_.hasPending() &&
               Clock::now() - pendingSince_ >= std::chrono::milliseconds(kEscapeWaitMilliseconds)) {
      keys = input_.flushPending();
    }
    for (const TerminalKey& key : keys) {
      if (key.kind == TerminalKey::Kind::consoleBreak) {
        machine.typeBreak();
      } else {
        machine.typeKey(key.code, key.scanCode);
      }
    }
    return !keys.empty();
  }

  termios original_;
  bool pacing_;
  SnapshotWriter* snapshots_;
  BuzzerRecording* recording_;
  RealTimePacer pacer_;
  TerminalInput input_;
  TerminalFrame frame_;
  SignalFlag interruptSignals_{kInterruptSignals};
  SignalFlag resizeSignal_{SIGWINCH};
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  Clock::time_point nextFrame_{};
  Clock::time_point nextInput_{};
  Clock::time_point pendingSince_{};
};

}  // namespace

std::unique_ptr<pc98::Host> makeTerminalHost(const HostContext& context, std::string& error) {
  termios original{};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &original) != 0) {
    error = "--host=terminal: standard input and output must be a terminal";
    return nullptr;
  }
  return std::make_unique<TerminalHost>(context, original);
}

}  // namespace qa98::host
