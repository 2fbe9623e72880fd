#pragma once

#include <cstdarg>
#include <string>

// printf formatting into a string of whatever length the result needs.
[[gnu::format(printf, 1, 2)]] std::string GRFormat(const char* format, ...);

// One double through a format chosen at run time (such as "%f").
std::string GRFormatDouble(const char* format, double value);

// The same from an argument list.
std::string GRFormatList(const char* format, std::va_list arguments);
