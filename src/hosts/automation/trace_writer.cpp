/*
 * Writes trace lines to a file opened in binary mode, each followed by LF. After the first failed
 * write or flush, intact_ stays false and every later line is dropped, so the trace ends instead
 * of showing a gap.
 */
#include "hosts/automation/trace_writer.h"

namespace qa98::host {

std::unique_ptr<TraceWriter> TraceWriter::open(const std::filesystem::path& path,
                                               std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "--trace: cannot create " + path.string();
    return nullptr;
  }
  return std::unique_ptr<TraceWriter>(new TraceWriter(file, path));
}

TraceWriter::~TraceWriter() {
  flush();
  std::fclose(file_);
}

void TraceWriter::traceLine(std::string_view line) {
  if (!intact_) return;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fputc('\n', file_) == EOF) {
    intact_ = false;
  }
}

void TraceWriter::flush() {
  if (std::fflush(file_) != 0) intact_ = false;
}

}  // namespace qa98::host
