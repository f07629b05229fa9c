/*
 * Formats trace text with printf-style calls into a fixed 256-byte buffer. The time stamp, quoted
 * bytes, read run and found name of trace lines are all built on that.
 */
#include "machine/trace_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace qa98::pc98 {

std::string formatTraceText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = formatTraceTextV(format, arguments);
  va_end(arguments);
  return text;
}

std::string formatTraceTextV(const char* format, std::va_list arguments) {
  char buffer[256];
  // vsnprintf returns the length the full text would have, so it is capped at 255: longer text is
  // cut rather than overrunning the buffer.
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  // A formatting error yields an empty string.
  if (length < 0) return {};
  return std::string(buffer,
                     std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}

std::string formatTraceTime(std::uint64_t nanoseconds) {
  // Sub-microsecond nanoseconds are dropped: 12345678901 ns becomes 12345678 µs, printed
  // "12.345678".
  const std::uint64_t microseconds = nanoseconds / 1000;
  return formatTraceText("%llu.%06llu", static_cast<unsigned long long>(microseconds / 1'000'000),
                         static_cast<unsigned long long>(microseconds % 1'000'000));
}

std::string quoteTraceBytes(std::string_view bytes) {
  std::string quoted = "\"";
  for (char character : bytes) {
    const auto byte = static_cast<unsigned char>(character);
    // Quote and backslash are escaped too, so the quoted text never holds an unescaped delimiter.
    if (byte >= 0x20 && byte <= 0x7e && byte != '"' && byte != '\\') {
      quoted += character;
    } else {
      quoted += formatTraceText("\\x%02x", byte);
    }
  }
  quoted += '"';
  return quoted;
}

std::string formatReadRun(int handle, std::uint64_t calls, bool reachedEnd) {
  return formatTraceText("readByte %d: %llu calls%s", handle,
                         static_cast<unsigned long long>(calls), reachedEnd ? ", end of file" : "");
}

std::string foundNameSuffix(int result, const FindRecord& record) {
  if (result != 0) return {};
  const char* name = reinterpret_cast<const char*>(record.bytes + kFindNameOffset);
  // Appended rather than `" " + quoted`: GCC's -Wrestrict misreads the inlined insert of that
  // form in optimised builds.
  std::string suffix(1, ' ');
  suffix +=
      quoteTraceBytes(std::string_view(name, strnlen(name, sizeof record.bytes - kFindNameOffset)));
  return suffix;
}

}  // namespace qa98::pc98
