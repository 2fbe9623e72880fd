#pragma once

#include "gr/GRObject.h"

#include <string>

// A colour of the PostScript output: red, green and blue, each normally 0 to 1
// (not checked). Its text form is "%f %f %f".
class GRPSColor : public GRObject {
public:
    GRPSColor() = default;
    GRPSColor(double red, double green, double blue);
    GR_COPY_PROTOCOL(GRPSColor);

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double red(double value) { return red_ = value; }
    double green(double value) { return green_ = value; }
    double blue(double value) { return blue_ = value; }

    // Three finite numbers separated by single blanks (leading blanks and
    // anything after a blank that follows the third are allowed): 0, and the
    // colour is set. Otherwise 2 and the colour is unchanged.
    int setRGBFromString(const char* text);
    // The "%f %f %f" form.
    void setStringFromRGB(std::string& text) const;

    bool operator==(const GRPSColor& other) const
    {
        return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_;
    }

private:
    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
};
