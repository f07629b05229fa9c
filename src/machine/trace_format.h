#pragma once
// Text of the machine's trace lines.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/services.h"

namespace qa98::pc98 {

std::string formatTraceText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTraceTextV(const char* format, std::va_list arguments)
    __attribute__((format(printf, 1, 0)));
// Seconds of virtual time with microseconds: "12.345678".
std::string formatTraceTime(std::uint64_t nanoseconds);
// In double quotes; bytes outside printable ASCII, '"' and '\' as \xNN.
std::string quoteTraceBytes(std::string_view bytes);
// One line for a run of readByte calls on one handle; a run may count past 2^31.
std::string formatReadRun(int handle, std::uint64_t calls, bool reachedEnd);
// ` "NAME"` after a successful search, else nothing.
std::string foundNameSuffix(int result, const FindRecord& record);

}  // namespace qa98::pc98
