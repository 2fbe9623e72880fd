#include "gr/files/GRPSColor.h"

#include "GRFilesFormat.h"
#include "gr/GRCopy.h"
#include "gr/files/GRFileStatus.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A number token never needs more characters than this; a longer one is not
// a colour component.
constexpr std::size_t maxTokenLength = 64;
// Far beyond any colour; a component past it is a mistake, not a colour.
constexpr double largestComponent = 1e15;

// Reads one blank-separated number at text; answers where it ends, or null.
const char* readComponent(const char* text, double& value)
{
    while (*text == ' ')
        ++text;
    const std::size_t length = std::strcspn(text, " ");
    if (length == 0 || length > maxTokenLength)
        return nullptr;
    char token[maxTokenLength + 1];
    std::memcpy(token, text, length);
    token[length] = '\0';
    char* end = nullptr;
    value = std::strtod(token, &end);
    if (end != token + length || !std::isfinite(value) || std::fabs(value) > largestComponent)
        return nullptr;
    return text + length;
}

} // namespace

GRPSColor::GRPSColor(double red, double green, double blue)
    : red_(red)
    , green_(green)
    , blue_(blue)
{
}

GR_COPY_DEFINE(GRPSColor, GRObject());

void GRPSColor::GRPSColormemberCopy(const GRPSColor& other)
{
    red_ = other.red_;
    green_ = other.green_;
    blue_ = other.blue_;
}

int GRPSColor::setRGBFromString(const char* text)
{
    if (!text)
        return GR_FILE_CANNOT_OPEN;
    double values[3];
    for (int i = 0; i < 3; ++i) {
        text = readComponent(text, values[i]);
        // The first two must each be followed by a blank.
        if (!text || (i < 2 && *text != ' '))
            return GR_FILE_CANNOT_OPEN;
    }
    red_ = values[0];
    green_ = values[1];
    blue_ = values[2];
    return GR_FILE_OK;
}

void GRPSColor::setStringFromRGB(std::string& text) const
{
    text = GRFormat("%f %f %f", red_, green_, blue_);
}
