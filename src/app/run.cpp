#include "app/run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/bad_data_note.h"
#include "app/fatal_message.h"
#include "app/help_text.h"
#include "app/host_choice.h"
#include "app/installed_samples.h"
#include "app/machine_disk.h"
#include "app/missing_data.h"
#include "common/escaped_text.h"
#include "hosts/audio/buzzer_recording.h"
#include "hosts/automation/snapshot_writer.h"
#include "hosts/automation/trace_writer.h"
#include "hosts/options.h"
#include "hosts/signal_flag.h"

namespace qa98::app {

namespace {

constexpr int kBadOptionStatus = 2;
constexpr int kHelpStatus = 0;

// Every line qa98 prints about its run: paths and names in it may hold anything, and reach the
// terminal escaped, as qa98pack's do.
void printNote(const std::string& text) {
  std::fprintf(stderr, "qa98: %s\n", escapedForTerminal(text).c_str());
}

int reportBadOption(const std::string& error) {
  printNote(error);
  return kBadOptionStatus;
}

// The directory a directory disk reads (`directory` is "" for the current one).
std::filesystem::path directoryOf(const std::string& directory, const std::string& folder) {
  const std::filesystem::path path = directory.empty() ? "." : directory;
  return folder.empty() ? path : path / std::filesystem::path(folder).relative_path();
}

// Where the data files are, for the note after a fatal stop on one of them.
DataPlace dataPlaceOf(const host::HostOptions& options, const std::string& directory,
                      const MachineDisk& disk) {
  if (!disk.isImage) {
    const std::string shown = directoryOf(directory, options.diskFolder).string();
    return {shown, true, "qa98pack check " + shellWord(shown)};
  }
  std::string command = "qa98pack check " + shellWord(directory);
  if (options.diskNumber != 0) command += " --disk " + std::to_string(options.diskNumber);
  if (!options.diskFolder.empty()) command += " --folder " + shellWord(options.diskFolder);
  return {disk.place, false, command};
}

// --dir's value, or without it the current directory; an installed qa98 started where there
// are no sets shows the samples it came with, and says so.
std::string chosenDirectory(const host::HostOptions& options) {
  if (!options.diskDirectory.empty()) return options.diskDirectory;
  const std::filesystem::path disk = diskWithoutDirOption(".", installedSamples());
  if (disk == ".") return {};
  std::error_code ignored;
  printNote("no Q&A sets in " + std::filesystem::current_path(ignored).string() +
            ": showing the samples that came with qa98, in " + disk.string() +
            " (--dir=DIR opens other sets)");
  return disk.string();
}

}  // namespace

int runFromCommandLine(int argc, char** argv, const host::WindowSupport* window) {
  const host::CommandLine line = host::splitCommandLine(argc, argv);
  if (!line.error.empty()) return reportBadOption(line.error);
  const host::HostOptions& options = line.options;
  if (options.help) {
    std::fputs(helpText(), stdout);
    return kHelpStatus;
  }
  if (options.version) {
    std::printf("qa98 %s\n", QA98_VERSION);
    return kHelpStatus;
  }
  // From here on SIGINT, SIGTERM and SIGHUP only raise a flag, which the host takes at its first
  // look as the console break: a run stopped at once still ends through the program's screen
  // restore, and nothing below (the window's probe, the files made, the terminal taken over) is
  // cut off half done. Each host holds the signals again for itself while it lives.
  const host::SignalFlag interrupts{host::kInterruptSignals};
  // The machine's disk; the process's own directory stays where qa98 was started.
  const std::string directory = chosenDirectory(options);
  std::string diskError;
  MachineDisk disk = openMachineDisk(directory, options.diskFolder, options.diskNumber, diskError);
  if (!disk.volume) return reportBadOption(diskError);

  // A host that cannot be had is refused before any file is made.
  const HostChoice choice = chooseHost(options, window);
  if (!choice.error.empty()) return reportBadOption(choice.error);
  if (!choice.notice.empty()) printNote(choice.notice);

  std::string error;
  std::unique_ptr<host::SnapshotWriter> snapshots;
  if (!options.snapshotDirectory.empty()) {
    snapshots = host::SnapshotWriter::open(options.snapshotDirectory, error);
    if (!snapshots) return reportBadOption(error);
  }
  std::unique_ptr<host::TraceWriter> trace;
  if (!options.tracePath.empty()) {
    trace = host::TraceWriter::open(options.tracePath, error);
    if (!trace) return reportBadOption(error);
  }
  std::unique_ptr<host::BuzzerRecording> recording;
  if (!options.wavPath.empty()) {
    recording = std::make_unique<host::BuzzerRecording>();
    if (!recording->open(options.wavPath, error)) return reportBadOption(error);
  }

  const bool isImage = disk.isImage;
  const DataPlace place = dataPlaceOf(options, directory, disk);
  pc98::Machine machine(std::move(disk.volume));
  // --speed shortens the machine's count; hosts then pace virtual time one to one.
  if (options.speed) machine.setCountNanoseconds(pc98::kDefaultCountNanoseconds / *options.speed);
  if (trace) machine.setTraceSink(trace.get());

  const host::HostContext context{options, snapshots.get(), trace.get(), recording.get()};
  std::unique_ptr<pc98::Host> host = makeHost(choice.kind, context, window, error);
  if (!host) return reportBadOption(error);

  const RunOutcome outcome = runOnMachine(machine, *host, line.programArguments);
  host.reset();  // a terminal or window goes back to how it was before the message below
  machine.setTraceSink(nullptr);
  if (recording) {
    recording->recordFrom(machine);  // the buzzer's last events, up to the end
    recording->flush();
  }
  if (trace) {
    trace->flush();
    if (!trace->isIntact()) printNote("the trace " + trace->path().string() + " is incomplete");
  }
  if (!outcome.fatalMessage.empty()) {
    const std::string note =
        isImage ? missingDataNoteInImage(outcome.fatalMessage, disk.place, disk.hasImageFile,
                                         installedSamples())
                : missingDataNote(outcome.fatalMessage, directoryOf(directory, options.diskFolder),
                                  installedSamples());
    printNote(fatalMessageLine(outcome.fatalMessage) + note);
    if (const std::string bad = badDataNote(outcome.fatalMessage, machine.disk(), place);
        !bad.empty()) {
      printNote(bad);
    }
  }
  return outcome.exitCode;
}

}  // namespace qa98::app
