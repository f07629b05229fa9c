/*
 * Starts test helper processes with fork and execvpe. The filtered environment, working directory
 * paths and redirection targets are prepared in the parent, and one descriptor can optionally be
 * left open across exec. ChildProcess keeps the pid and, once the child is reaped, its status.
 * waitForExit polls waitpid without blocking every 10 ms, and isRunning, the destructor and
 * runCommand all go through it, so a child is reaped once and its status is then cached.
 * VirtualDisplay launches Xvfb with a pipe descriptor and reads the display number the server
 * writes there.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "support/argument_vector.h"
#include "support/test_support.h"

namespace qa98::test {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

// A normal exit gives its exit code. Anything else, such as death by a signal, gives -1, which is
// also what kill records.
std::optional<int> decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::filesystem::path& directory,
                           const EnvironmentChanges& environment,
                           const std::filesystem::path& outputFile,
                           const std::filesystem::path& errorFile, int passedDescriptor) {
  // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
  std::vector<std::string> arguments = command;
  // argv points into this local copy, so the copy must live until exec. The child runs on its own
  // copy of the same memory.
  std::vector<char*> argv = argumentVector(arguments);
  std::vector<std::string> variables;
  // An inherited variable is kept unless its name, the text before the first '=', is listed as
  // removed or is set anew. Set variables are appended afterwards, so DISPLAY in `set` replaces
  // the inherited one rather than appearing twice.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry(*variable);
    const std::string name = entry.substr(0, entry.find('='));
    const bool removed = std::find(environment.removed.begin(), environment.removed.end(), name) !=
                         environment.removed.end();
    if (!removed && !environment.set.contains(name)) variables.push_back(entry);
  }
  for (const auto& [name, value] : environment.set) {
    std::string entry = name;
    entry += '=';
    entry += value;
    variables.push_back(std::move(entry));
  }
  std::vector<char*> envp = argumentVector(variables);
  const std::string directoryText = directory.string();
  const std::string outputText = outputFile.string();
  const std::string errorText = errorFile.string();

  std::fflush(nullptr);
  pid_ = fork();
  // The parent returns here with the pid, or with -1 when fork failed, which leaves started()
  // false.
  if (pid_ != 0) return;
  if (!prepareChildForExec(directoryText.c_str(), outputText.c_str(), errorText.c_str())) {
    // Exit code 127 tells the parent that the child never reached the command.
    _exit(127);
  }
  if (passedDescriptor >= 0) {
    // Keep it open across exec; the child learns its number from the command line.
    const int flags = fcntl(passedDescriptor, F_GETFD);
    // VirtualDisplay creates its pipe with O_CLOEXEC, so unless this flag is cleared the write end
    // would close at exec.
    fcntl(passedDescriptor, F_SETFD, flags & ~FD_CLOEXEC);
  }
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

ChildProcess::~ChildProcess() {
  // Nothing is done when fork never succeeded or the status is already reaped. Otherwise the child
  // gets SIGTERM and five seconds to exit, then SIGKILL followed by a blocking waitpid.
  if (pid_ <= 0 || status_) return;
  ::kill(pid_, SIGTERM);
  if (!waitForExit(std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = decodeStatus(status);
      return status_;
    }
    // A waitpid error, such as the child having been reaped elsewhere, ends the wait just like a
    // timeout does. With a zero timeout the deadline has already passed, so exactly one check is
    // made.
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool ChildProcess::sendSignal(int number) {
  return isRunning() && ::kill(pid_, number) == 0;
}

void ChildProcess::kill() {
  if (pid_ <= 0 || status_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  status_ = -1;
}

bool ChildProcess::isRunning() {
  // A zero timeout makes this a single non-blocking check, which also reaps a finished child and
  // caches its status.
  return pid_ > 0 && !waitForExit(std::chrono::milliseconds(0));
}

CommandResult runCommand(const std::vector<std::string>& command, const std::string& display,
                         std::chrono::milliseconds timeout) {
  TemporaryDirectory capture;
  const auto outputPath = capture.path() / "output";
  CommandResult result;
  {
    // Standard output and standard error both go to the same file. Only DISPLAY is set and nothing
    // is removed.
    ChildProcess child(command, std::filesystem::current_path(), {{{"DISPLAY", display}}, {}},
                       outputPath, outputPath);
    // On timeout, exitStatus stays -1. Leaving the block destroys the child, terminating it if it
    // is still running, before the file is read.
    if (const std::optional<int> status = child.waitForExit(timeout)) result.exitStatus = *status;
  }
  result.output = readWholeFile(outputPath);
  return result;
}

VirtualDisplay::VirtualDisplay(const std::filesystem::path& scratch) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeEnds[1]),
                                           "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                  scratch, EnvironmentChanges{}, scratch / "xvfb.out", scratch / "xvfb.err",
                  pipeEnds[1]);
  // Only the child now holds the write end, so the read gets end-of-file if the server exits
  // without writing.
  close(pipeEnds[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd reading{pipeEnds[0], POLLIN, 0};
  // Each poll waits up to 20 seconds. Reading stops at a newline, end-of-file, an error or a
  // timeout.
  while (poll(&reading, 1, 20000) > 0) {
    char buffer[16];
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
    if (number.find('\n') != std::string::npos) break;
  }
  close(pipeEnds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  // A reply of "1\n" is trimmed to "1" and becomes ":1". If nothing was read, name_ stays empty.
  if (!number.empty()) name_ = ":" + number;
}

}  // namespace qa98::test
