/*
 * Finds the folder for screenshots and writes them there under time-stamped names. picturesFolder
 * runs xdg-user-dir with a one-second wait for each read. It takes $HOME, or else the password
 * entry's home directory, and hands both to picturesFolderFrom, which accepts each only if it is a
 * directory. saveScreenshotPng then tries numbered names for one second's stamp, writing each with
 * overwriting refused, until one succeeds or another error stops it.
 */
#include "hosts/window/screenshot_file.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "common/atomic_file.h"

extern char** environ;

namespace qa98::host {

namespace {

namespace fs = std::filesystem;

// Longer than any path xdg-user-dir prints; more is not a folder we would use.
constexpr std::size_t kMostAnswerBytes = 4096;
constexpr int kAnswerWaitMilliseconds = 1000;
// Far more shots in one second than anyone takes by hand.
constexpr int kMostNamesTried = 1000;

bool isDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// What `xdg-user-dir PICTURES` prints, read within a second; nothing when it cannot be run.
std::optional<std::string> askXdgUserDir() {
  int pipeEnds[2];
  // O_CLOEXEC keeps both pipe ends out of the child, except as the stdout that the dup2 action
  // gives it.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  char program[] = "xdg-user-dir";
  char folder[] = "PICTURES";
  char* arguments[] = {program, folder, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that the child's exit ends the reading loop with end of
  // file.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  std::string answer;
  char buffer[512];
  pollfd waiting{pipeEnds[0], POLLIN, 0};
  // Each poll waits up to a second for more output. The loop stops on end of file, a read error, a
  // timeout, or once at least 4096 bytes are in.
  while (answer.size() < kMostAnswerBytes && poll(&waiting, 1, kAnswerWaitMilliseconds) > 0) {
    const ssize_t read = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (read <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(read));
  }
  close(pipeEnds[0]);
  int status = 0;
  // A child still running once reading is done is killed and reaped, and its answer is dropped.
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
  }
  // Only an exit status of 0 counts; trailing newlines and carriage returns are stripped next.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  return answer;
}

const char* homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr ? user->pw_dir : nullptr;
}

}  // namespace

std::optional<fs::path> picturesFolderFrom(std::optional<std::string> xdgAnswer, const char* home) {
  if (xdgAnswer && !xdgAnswer->empty()) {
    const fs::path answered(*xdgAnswer);
    // A relative path, or one that is not a directory, falls through to the home directory.
    if (answered.is_absolute() && isDirectory(answered)) return answered;
  }
  if (home != nullptr && *home != '\0' && isDirectory(home)) return fs::path(home);
  return std::nullopt;
}

std::optional<fs::path> picturesFolder() {
  return picturesFolderFrom(askXdgUserDir(), homeDirectory());
}

SavedScreenshot saveScreenshotPng(const fs::path& folder, std::string_view pngBytes,
                                  std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int number = 1; number <= kMostNamesTried; ++number) {
    // The first try has no suffix. Later tries add "-2", "-3" and so on, up to "-1000", to the
    // same second's stamp.
    const std::string suffix = number == 1 ? "" : "-" + std::to_string(number);
    const fs::path path = folder / (std::string("qa98-") + stamp + suffix + ".png");
    const FileWriteResult written = writeFileAtomically(path, pngBytes, Overwrite::refuse);
    if (written.succeeded()) return {path, {}};
    // Only a name that already exists moves on to the next number. Any other write error ends the
    // attempt with the path in the message.
    if (written.error != EEXIST) return {{}, path.string() + ": " + written.reason};
  }
  return {{}, "every name for this second is taken in " + folder.string()};
}

}  // namespace qa98::host
