/*
 * Owns a character string that can be replaced or extended at either end. Every change builds a
 * new buffer and drops the old one, so a pointer returned earlier is valid only until the next
 * change.
 */
#include "gr/GRText.h"

#include "gr/GRCopy.h"

#include <cstring>

namespace {

std::unique_ptr<char[]> joined(const char* front, const char* back)
{
    const std::size_t frontLength = std::strlen(front);
    const std::size_t backLength = std::strlen(back);
    auto result = std::make_unique<char[]>(frontLength + backLength + 1);
    std::memcpy(result.get(), front, frontLength);
    // The extra byte copies the terminator of the back part.
    std::memcpy(result.get() + frontLength, back, backLength + 1);
    return result;
}

} // namespace

GR_COPY_DEFINE(GRText, GRObject());

GRText::~GRText() = default;

void GRText::GRTextmemberCopy(const GRText& other)
{
    if (&other != this)
        pString(other.pString());
}

const char* GRText::pString(const char* string)
{
    string_ = string ? joined(string, "") : nullptr;
    return string_.get();
}

const char* GRText::prepend(const char* string)
{
    if (!string)
        return string_.get();
    if (!string_)
        return pString(string);
    // The new buffer is complete before the old one goes, so the argument may point into the
    // current text.
    string_ = joined(string, string_.get());
    return string_.get();
}

const char* GRText::append(const char* string)
{
    if (!string)
        return string_.get();
    if (!string_)
        return pString(string);
    string_ = joined(string_.get(), string);
    return string_.get();
}
