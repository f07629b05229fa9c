#include "qa98pack/file_io.h"

#include <fstream>
#include <iterator>

namespace qa98::pack {

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  if (std::filesystem::file_size(path, error) > kMaxReadBytes || error) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string unreadableReason(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return "no such file";
  if (!std::filesystem::is_regular_file(path, error)) return "not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxReadBytes) {
    return "the file is " + std::to_string(size) + " bytes: more than any source or data file";
  }
  return "cannot read the file";
}

bool writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace qa98::pack
