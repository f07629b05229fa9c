#pragma once
// Disk images and archives for the tests, made at test time: FAT volumes by Debian's mtools (a
// tool we did not write) and ZIP archives by zip, then wrapped here in each container the
// reader knows (D88, FDI, raw, HDI and NHD with a PC-98 partition table) and -lh0- LZH
// archives written here.

#include <filesystem>
#include <string>
#include <vector>

namespace qa98::test {

// True when mformat, mmd, mcopy and zip are installed (scripts/install-deps.sh test).
bool haveDiskTools();

// A 1.2 MB 2HD floppy formatted by mformat as the machine's DOS formats it, holding every file
// of `directory` (in name order) in `folder` ("" for the root, else "QA" or "QA/SETS").
std::string mtoolsFloppy(const std::filesystem::path& directory, const std::string& folder);

// The raw sectors of a 2HD floppy in a D88 or FDI container.
std::string asD88(const std::string& sectors);
std::string asFdi(const std::string& sectors);

// A hard disk of 512-byte sectors, 8 heads and 17 sectors a track whose partition table holds
// each volume (FAT, as raw bytes) as a DOS partition from cylinder 1 on, in turn.
std::string asHdi(const std::vector<std::string>& volumes);
std::string asNhd(const std::vector<std::string>& volumes);

// A ZIP archive of every file of `directory` in `folder`, made by zip.
std::string zipArchive(const std::filesystem::path& directory, const std::string& folder);

// An LZH archive with level 0 headers and the files stored (-lh0-), each named `folder\name`.
std::string lzhStoredArchive(const std::filesystem::path& directory, const std::string& folder);
// The same for entries given as (name as stored, bytes).
std::string lzhStoredEntries(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace qa98::test
