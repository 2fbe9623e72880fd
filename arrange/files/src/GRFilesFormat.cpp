#include "GRFilesFormat.h"

#include <cstdarg>
#include <cstdio>

std::string GRFormatList(const char* format, std::va_list arguments)
{
    char small[128];
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    std::string result;
    if (length < 0) {
        va_end(again);
        return result;
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        result.assign(small, static_cast<std::size_t>(length));
    } else {
        result.resize(static_cast<std::size_t>(length));
        std::vsnprintf(result.data(), result.size() + 1, format, again);
    }
    va_end(again);
    return result;
}

std::string GRFormat(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::string result = GRFormatList(format, arguments);
    va_end(arguments);
    return result;
}

std::string GRFormatDouble(const char* format, double value)
{
    return GRFormat(format, value);
}
