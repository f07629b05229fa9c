#pragma once
// The reader's messages are its own, in Japanese, as on the machine. When the run ended because
// the data files were not there at all (the natural first try: qa98 started where no sets are),
// the line on the real stderr says in English what was missing, where, and what to do.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qa98::app {

// " (no qatxt.* file in DIR: ...)" for the program's fatal message when it tells of a missing
// data file that `disk` indeed lacks; empty for every other message. An installed qa98 also
// names the sample sets it came with (`installedSamples`) and the option that opens them.
std::string missingDataNote(std::string_view fatalMessage, const std::filesystem::path& disk,
                            const std::optional<std::filesystem::path>& installedSamples);
// The same for a disk image or archive: `place` names it and what was searched in it ("set.d88,
// every folder"), `hasImageFile` whether the chosen folder holds qaimg.dat.
std::string missingDataNoteInImage(std::string_view fatalMessage, const std::string& place,
                                   bool hasImageFile,
                                   const std::optional<std::filesystem::path>& installedSamples);

}  // namespace qa98::app
