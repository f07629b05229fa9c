#include "hosts/terminal/terminal_device.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace qa98::host {

namespace {

// Alternate screen, no automatic wrap (a character in column 80 of row 25 must not scroll).
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[2J";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

class StandardTerminal final : public TerminalDevice {
 public:
  explicit StandardTerminal(const termios& original) : original_(original) {}
  ~StandardTerminal() override { StandardTerminal::giveBack(); }
  StandardTerminal(const StandardTerminal&) = delete;
  StandardTerminal& operator=(const StandardTerminal&) = delete;

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return;  // the terminal is gone; nothing sensible is left to do with the picture
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  TerminalRead read() override {
    // In raw mode a read of nothing returns 0 at once, as at the end of input: only what poll
    // says is there is read.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    TerminalRead result;
    if (poll(&input, 1, 0) <= 0) return result;
    char buffer[256];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
      result.bytes.assign(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      result.closed = true;
    }
    return result;
  }

  TerminalSize size() override {
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 ||
        window.ws_row == 0) {
      return kMachineScreenSize;  // a terminal that does not say is taken at its word
    }
    return {window.ws_col, window.ws_row};
  }

  void takeOver() override {
    if (takenOver_) return;
    termios raw = original_;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON | ISTRIP | INLCR | IGNCR);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    write(kEnterScreen);
    takenOver_ = true;
  }

  void giveBack() override {
    if (!takenOver_) return;
    write(kLeaveScreen);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &original_);
    takenOver_ = false;
  }

  void stopProcess() override {
    // SIGTSTP's own action for a moment: the shell sees the job stopped as after Ctrl-Z.
    struct sigaction own {};
    own.sa_handler = SIG_DFL;
    sigemptyset(&own.sa_mask);
    struct sigaction previous {};
    sigaction(SIGTSTP, &own, &previous);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigset_t mask;
    pthread_sigmask(SIG_UNBLOCK, &stop, &mask);
    raise(SIGTSTP);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);
  }

 private:
  termios original_;
  bool takenOver_ = false;
};

}  // namespace

std::unique_ptr<TerminalDevice> openStandardTerminal(std::string& error) {
  termios original{};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &original) != 0) {
    error = "--host=terminal: standard input and output must be a terminal";
    return nullptr;
  }
  return std::make_unique<StandardTerminal>(original);
}

}  // namespace qa98::host
