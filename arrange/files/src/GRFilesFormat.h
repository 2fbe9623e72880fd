#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// printf formatting into a string of whatever length the result needs.
[[gnu::format(printf, 1, 2)]] std::string GRFormat(const char* format, ...);

// One double through a format chosen at run time (such as "%f").
std::string GRFormatDouble(const char* format, double value);

// The same from an argument list.
std::string GRFormatList(const char* format, std::va_list arguments);

// The same text as vsnprintf for formats made only of %d, %u, %ld, %lu, %s,
// %f, %.Nf and %%, written into the buffer without its terminating NUL.
// Answers the length, or -1 when the format, an argument or the room does
// not suit; the caller then formats the same arguments with vsnprintf.
int GRFormatPlain(char* buffer, std::size_t capacity, const char* format, std::va_list arguments);

// Writes whole numbers as "%ld" and "%lu" do; answers the end of the text.
char* GRFormatLong(char* buffer, long value);
char* GRFormatUnsignedLong(char* buffer, unsigned long value);
