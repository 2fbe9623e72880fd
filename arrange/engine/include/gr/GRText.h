#pragma once

#include "gr/GRObject.h"

#include <memory>

// An owned character string; null when empty.
class GRText : public GRObject {
public:
    GRText() = default;
    GR_COPY_PROTOCOL(GRText);
    ~GRText() override;

    const char* pString() const { return string_.get(); }
    // Keeps a fresh copy (null clears); answers the kept string. The new string
    // is made before the old one goes, so a text may be set from its own string.
    const char* pString(const char* string);
    // A null argument does nothing; each answers the kept string.
    const char* prepend(const char* string);
    const char* append(const char* string);

private:
    std::unique_ptr<char[]> string_;
};
