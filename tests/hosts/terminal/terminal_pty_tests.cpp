#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/argument_vector.h"
#include "support/fixture_data.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kLeaveScreen = "\x1b[?1049l";
constexpr std::string_view kEnterScreen = "\x1b[?1049h";

// qa98 --host=terminal on a pseudo-terminal of 80 × 25, as a job of its own: started by a
// small keeper that stays in the terminal's session, so that qa98's process group is not an
// orphan and job control's stop signals stop it as they would under a shell.
class TerminalJob {
 public:
  TerminalJob(const std::filesystem::path& directory, std::vector<std::string> options) {
    int report[2];
    if (pipe(report) != 0) return;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    const std::string binary = QA98_BINARY;
    const std::string where = directory.string();
    options.insert(options.begin(), {binary, "--host=terminal"});
    std::vector<char*> argv = qa98::test::argumentVector(options);
    keeper_ = forkpty(&master_, nullptr, nullptr, &size);
    if (keeper_ == 0) {
      close(report[0]);
      const pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        if (chdir(where.c_str()) != 0) _exit(127);
        execv(binary.c_str(), argv.data());
        _exit(127);
      }
      setpgid(job, job);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(STDIN_FILENO, job);
      (void)!write(report[1], &job, sizeof job);
      close(report[1]);
      int status = 0;
      while (waitpid(job, &status, 0) == job && !WIFEXITED(status) && !WIFSIGNALED(status)) {
      }
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
    }
    close(report[1]);
    if (read(report[0], &job_, sizeof job_) != sizeof job_) job_ = -1;
    close(report[0]);
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~TerminalJob() {
    if (job_ > 0) kill(job_, SIGKILL);
    if (keeper_ > 0) {
      int status = 0;
      waitpid(keeper_, &status, 0);
    }
    if (master_ >= 0) close(master_);
  }
  TerminalJob(const TerminalJob&) = delete;
  TerminalJob& operator=(const TerminalJob&) = delete;

  pid_t job() const { return job_; }
  void type(std::string_view bytes) { (void)!write(master_, bytes.data(), bytes.size()); }

  // Reads what qa98 writes until `done` holds for all of it since the last mark, or time is up.
  bool readUntil(const std::function<bool(std::string_view)>& done,
                 std::chrono::milliseconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (done(std::string_view(output_).substr(mark_))) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd reading{master_, POLLIN, 0};
      if (poll(&reading, 1, 20) > 0) {
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got > 0) output_.append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  bool readUntilShown(std::string_view text) {
    return readUntil([text](std::string_view out) { return out.find(text) != out.npos; });
  }
  void mark() { mark_ = output_.size(); }

  // The job's state letter in /proc: 'T' stopped, 'S' sleeping, 'R' running...
  char state() const {
    std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
  }
  bool waitForState(char wanted) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (state() != wanted) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  // Whether the terminal reads lines and echoes them, as a shell leaves it.
  bool isCooked() const {
    termios settings{};
    return tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ICANON) != 0 &&
           (settings.c_lflag & ECHO) != 0;
  }
  std::optional<int> exitStatus() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      readUntil([](std::string_view) { return false; }, 10ms);
      int status = 0;
      if (waitpid(keeper_, &status, WNOHANG) == keeper_) {
        keeper_ = -1;
        job_ = -1;
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
      }
    }
    return std::nullopt;
  }
  std::string_view sinceMark() const { return std::string_view(output_).substr(mark_); }

 private:
  int master_ = -1;
  pid_t keeper_ = -1;
  pid_t job_ = -1;
  std::string output_;
  std::size_t mark_ = 0;
};

struct Stop {
  const char* name;
  std::string key;  // typed, or empty for SIGTSTP from outside
};

class TerminalSuspension : public testing::TestWithParam<Stop> {};

// Stopped by Ctrl-Z or by SIGTSTP from outside, qa98 first gives the terminal back (the
// alternate screen left, line mode and echo on); continued, it takes it over again and draws
// the screen anew; ended by Ctrl-\ or SIGQUIT, it gives it back and ends as after Ctrl-C.
TEST_P(TerminalSuspension, GivesTheTerminalBackWhileStoppedAndAtTheEnd) {
  qa98::test::TemporaryDirectory data;
  qa98::test::writeFixtureData(data.path());
  TerminalJob job(data.path(), {"--turbo"});
  ASSERT_GT(job.job(), 0);
  ASSERT_TRUE(job.readUntilShown(kEnterScreen));
  ASSERT_TRUE(job.readUntilShown("\x1b[25;1H"));  // a whole frame is out
  ASSERT_FALSE(job.isCooked());

  job.mark();
  if (GetParam().key.empty()) {
    kill(job.job(), SIGTSTP);
  } else {
    job.type(GetParam().key);
  }
  ASSERT_TRUE(job.waitForState('T'));
  EXPECT_TRUE(job.readUntilShown(kLeaveScreen)) << "alternate screen not left";
  EXPECT_TRUE(job.isCooked());

  job.mark();
  kill(job.job(), SIGCONT);
  EXPECT_TRUE(job.readUntilShown(kEnterScreen));
  EXPECT_TRUE(job.readUntilShown("\x1b[25;1H")) << "not drawn anew";
  EXPECT_FALSE(job.isCooked());

  job.mark();
  if (GetParam().key.empty()) {
    kill(job.job(), SIGQUIT);
  } else {
    job.type("\x1c");
  }
  EXPECT_EQ(job.exitStatus(), 1);
  EXPECT_NE(job.sinceMark().find(kLeaveScreen), std::string_view::npos);
  EXPECT_TRUE(job.isCooked());
}

INSTANTIATE_TEST_SUITE_P(TerminalHost, TerminalSuspension,
                         testing::Values(Stop{"CtrlZThenCtrlBackslash", "\x1a"},
                                         Stop{"SigtstpThenSigquit", ""}),
                         [](const testing::TestParamInfo<Stop>& info) { return info.param.name; });

// --keys in the terminal: each group typed at a wait for a key, at real pace, and the run ends
// as with Ctrl-C once the list is used up, with the terminal given back.
TEST(TerminalHost, ScriptedKeysRunUntilTheListIsUsedUp) {
  qa98::test::TemporaryDirectory data;
  qa98::test::writeFixtureData(data.path());
  TerminalJob job(data.path(), {"--speed=20", "--keys=ret,down,esc"});
  ASSERT_GT(job.job(), 0);
  EXPECT_TRUE(job.readUntilShown("xy z"));  // the set's answer, typed out
  EXPECT_EQ(job.exitStatus(), 1);
  EXPECT_TRUE(job.isCooked());
}

// SIGTERM while the program waits five seconds after a typed byte (/W9999) ends the run at
// once, with the terminal given back.
TEST(TerminalHost, SigtermInALongPacedWaitEndsTheRunAtOnceWithTheTerminalRestored) {
  qa98::test::TemporaryDirectory data;
  qa98::test::writeFixtureData(data.path());
  TerminalJob job(data.path(), {"--keys=ret", "/W9999"});
  ASSERT_GT(job.job(), 0);
  ASSERT_TRUE(job.readUntilShown("\x1b[25;1H"));              // a whole frame is out
  job.readUntil([](std::string_view) { return false; }, 2s);  // the opening pause, a byte's wait
  job.mark();
  const auto signalled = std::chrono::steady_clock::now();
  kill(job.job(), SIGTERM);
  EXPECT_EQ(job.exitStatus(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, 1s);
  EXPECT_NE(job.sinceMark().find(kLeaveScreen), std::string_view::npos);
  EXPECT_TRUE(job.isCooked());
}

}  // namespace
