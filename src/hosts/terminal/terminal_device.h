#pragma once
// The terminal as the terminal host uses it: bytes out, bytes in, its size, and the changes of
// mode around a run and a suspension. The host takes it as an object so that tests can give it
// a terminal of their own.

#include <memory>
#include <string>
#include <string_view>

#include "hosts/terminal/terminal_frame.h"

namespace qa98::host {

struct TerminalRead {
  std::string bytes;
  bool closed = false;  // the terminal has gone: nobody can type any more
};

class TerminalDevice {
 public:
  virtual ~TerminalDevice() = default;

  virtual void write(std::string_view bytes) = 0;
  // What the terminal has sent, without waiting. The host sleeps on a clock that wakes when
  // there is something to read (system_clock.h's standardInputClock).
  virtual TerminalRead read() = 0;
  virtual TerminalSize size() = 0;
  // Raw input and the alternate screen, cursor hidden, no automatic wrap.
  virtual void takeOver() = 0;
  // The terminal as the user had it before takeOver.
  virtual void giveBack() = 0;
  // Stops the process as job control does (SIGTSTP's own action); returns once it is continued.
  virtual void stopProcess() = 0;
};

// The terminal on standard input and output, as the user has it until takeOver. Null with a
// one-line reason in `error` when they are not a terminal.
std::unique_ptr<TerminalDevice> openStandardTerminal(std::string& error);

}  // namespace qa98::host
