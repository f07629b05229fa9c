#pragma once
// The --trace file: the machine's lines (one per service call, busy loop and run of plane
// writes) and the host's events, one per line, each starting with the virtual time.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "machine/trace_sink.h"

namespace qa98::host {

class TraceWriter final : public pc98::TraceSink {
 public:
  // Creates or truncates the file; null with a one-line reason in `error` when it cannot.
  static std::unique_ptr<TraceWriter> open(const std::filesystem::path& path, std::string& error);
  ~TraceWriter() override;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  void traceLine(std::string_view line) override;
  // Puts everything written so far into the file. Called on every way out of a run.
  void flush();
  // False once a write has failed (a full disk, say); the trace then stops.
  bool isIntact() const { return intact_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  TraceWriter(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}

  std::FILE* file_;
  std::filesystem::path path_;
  bool intact_ = true;
};

}  // namespace qa98::host
