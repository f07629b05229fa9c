#pragma once
// Processes the tests start and watch: qa98 and qa98pack themselves, the X server, and the X
// tools that type keys and take screenshots. The one place where a test forks and execs.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qa98::test {

// Changes to the test's own environment for a child: variables set, and variables removed.
struct EnvironmentChanges {
  std::map<std::string, std::string> set;
  std::vector<std::string> removed;
};

// A child process with its own environment and working directory, stdin from /dev/null, its
// stdout and stderr in files. Killed (SIGTERM, then SIGKILL) and reaped on destruction if still
// running. The command is looked up in PATH unless it holds a slash.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& directory,
               const EnvironmentChanges& environment, const std::filesystem::path& outputFile,
               const std::filesystem::path& errorFile, int passedDescriptor = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The exit status once the process has ended within `timeout`; -1 after a signal.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  bool isRunning();
  // Ends it at once (SIGKILL) and reaps it.
  void kill();
  // Sends `number` (SIGTERM, say) while it runs; false when it has already ended.
  bool sendSignal(int number);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct CommandResult {
  int exitStatus = -1;
  std::string output;
};

// Runs a command to its end (at most `timeout`), with DISPLAY set to `display`; the output is
// stdout and stderr together.
CommandResult runCommand(const std::vector<std::string>& command, const std::string& display,
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

// An Xvfb server on a display number of its own choosing (-displayfd), 24-bit colour.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::filesystem::path& scratch);
  // ":N", or empty when the server did not start.
  const std::string& name() const { return name_; }

 private:
  std::optional<ChildProcess> server_;
  std::string name_;
};

}  // namespace qa98::test
