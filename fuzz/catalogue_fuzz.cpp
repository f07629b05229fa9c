// A directory listing made from the fuzzer's bytes (ordinary files good and bad, empty files,
// directories, symbolic links good, dangling and looping, FIFOs, a sparse file without a line
// end, qaimg.dat present or not) as the machine's disk. The file search lists exactly the
// ordinary files whose 8.3 names match the pattern; a whole run of the program over the disk
// never blocks or crashes, and the catalogue it builds holds only listed qatxt.* files, sorted
// and at most 150 of them.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/run.h"
#include "common/dos_name.h"
#include "content/catalogue.h"
#include "formats/data_directory.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "machine/file_search.h"
#include "machine/machine.h"
#include "volumes/directory_volume.h"

namespace {

namespace fs = std::filesystem;

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "catalogue invariant broken: %s\n", what);
  std::abort();
}

const fs::path& disk() {
  static const fs::path path = [] {
    char pattern[] = "/tmp/qa98-catalogue-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    return fs::path(made);
  }();
  return path;
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

const std::string& goodImageFile() {
  static const std::string bytes = qa98::encodeImageFile({"title", "Q", "A"}, qa98::PortraitSet{});
  return bytes;
}

enum class EntryKind {
  goodText,
  rawBytes,
  emptyFile,
  directory,
  linkToEarlier,
  danglingLink,
  linkLoop,
  fifo,
  sparseWithoutLineEnd,
};
constexpr int kEntryKinds = 9;

void makeEntry(FuzzedDataProvider& provider, const fs::path& path,
               const std::vector<std::string>& earlier) {
  std::error_code ignored;
  switch (static_cast<EntryKind>(provider.ConsumeIntegralInRange(0, kEntryKinds - 1))) {
    case EntryKind::goodText:
      writeBytes(path, qa98::encodeTextFile({"\x82\x60" + provider.ConsumeRandomLengthString(40),
                                             "q", "", "", "", "/", "a"}));
      break;
    case EntryKind::rawBytes:
      writeBytes(path, provider.ConsumeRandomLengthString(200));
      break;
    case EntryKind::emptyFile:
      writeBytes(path, "");
      break;
    case EntryKind::directory:
      fs::create_directory(path, ignored);
      break;
    case EntryKind::linkToEarlier:
      if (!earlier.empty()) {
        fs::create_symlink(
            earlier[provider.ConsumeIntegralInRange<std::size_t>(0, earlier.size() - 1)], path,
            ignored);
      }
      break;
    case EntryKind::danglingLink:
      fs::create_symlink("nowhere", path, ignored);
      break;
    case EntryKind::linkLoop:
      fs::create_symlink(path.filename(), path, ignored);
      break;
    case EntryKind::fifo:
      mkfifo(path.c_str(), 0600);
      break;
    case EntryKind::sparseWithoutLineEnd: {
      // A valid first byte, then a hole: bytes that decode to 'Z' up to 1 MiB, no LF at all.
      writeBytes(path, qa98::encodeTextFile({"\x82\x60"}).substr(0, 2));
      if (truncate(path.c_str(), 1 << 20) != 0) break;
      break;
    }
  }
}

// What the search must find: the ordinary files (links followed) whose DOS names match; nothing
// for a pattern with a path in it.
std::multiset<std::string> expectedMatches(const std::string& pattern) {
  std::multiset<std::string> names;
  if (pattern.find_first_of("/\\:") != std::string::npos) return names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(disk(), error)) {
    const std::string name = entry.path().filename().string();
    std::error_code statError;
    if (qa98::isDosName(name) && qa98::matchesDosPattern(pattern, name) &&
        fs::is_regular_file(entry.path(), statError)) {
      names.insert(name);
    }
  }
  return names;
}

std::multiset<std::string> searched(const std::string& pattern) {
  qa98::volumes::DirectoryVolume volume(disk());
  qa98::pc98::FileSearch search(volume);
  qa98::FindRecord record{};
  std::multiset<std::string> names;
  for (int result = search.findFirst(pattern.c_str(), 0, record); result == 0;
       result = search.findNext(record)) {
    const char* name = reinterpret_cast<const char*>(record.bytes + qa98::kFindNameOffset);
    names.insert(std::string(name, strnlen(name, sizeof record.bytes - qa98::kFindNameOffset)));
    check(names.size() <= 1000, "the search never ends");
  }
  return names;
}

class BreakingHost final : public qa98::pc98::Host {
 public:
  void waitForKey(qa98::pc98::Machine& machine) override { machine.typeBreak(); }
  void onTimeAdvanced(qa98::pc98::Machine&) override {}
};

void checkCatalogue() {
  const qa98::Catalogue& catalogue = qa98::gCatalogue;
  check(catalogue.count >= 0 && catalogue.count <= qa98::kMaxCatalogueEntries, "count");
  const std::multiset<std::string> listed = expectedMatches(qa98::kTextFilePattern);
  if (!listed.empty()) {
    check(catalogue.count ==
              std::min<int>(static_cast<int>(listed.size()), qa98::kMaxCatalogueEntries),
          "every listed file, up to 150");
  }
  for (int index = 0; index < catalogue.count; ++index) {
    const char* name = catalogue.names[index];
    check(listed.count(name) == 1, "a name the search cannot list");
    if (index > 0) check(std::strcmp(catalogue.names[index - 1], name) < 0, "sorted, no repeats");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(disk(), ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
  // The machine takes the pattern as a C string: it ends at its first NUL.
  const std::string pattern = provider.ConsumeRandomLengthString(16).c_str();
  const int imageChoice = provider.ConsumeIntegralInRange(0, 3);
  if (imageChoice == 1) writeBytes(disk() / qa98::kImageFileName, goodImageFile());
  if (imageChoice == 2) {
    writeBytes(disk() / qa98::kImageFileName,
               goodImageFile().substr(0, goodImageFile().size() / 2));
  }
  if (imageChoice == 3) mkfifo((disk() / qa98::kImageFileName).c_str(), 0600);
  std::vector<std::string> made;
  const int entries = provider.ConsumeIntegralInRange(0, 170);
  for (int entry = 0; entry < entries && provider.remaining_bytes() > 0; ++entry) {
    // Mostly names the catalogue looks for, and some of any bytes a file system takes.
    std::string name = provider.ConsumeBool()
                           ? "qatxt." + std::to_string(provider.ConsumeIntegralInRange(0, 999))
                           : provider.ConsumeRandomLengthString(14);
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos ||
        std::find(made.begin(), made.end(), name) != made.end() || name == qa98::kImageFileName) {
      continue;
    }
    makeEntry(provider, disk() / name, made);
    made.push_back(name);
  }

  check(searched(pattern) == expectedMatches(pattern), "the search lists what the disk holds");

  qa98::pc98::Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(disk()));
  BreakingHost host;
  const std::string arguments[] = {"qa98"};
  qa98::app::runOnMachine(machine, host, arguments);
  checkCatalogue();
  return 0;
}
