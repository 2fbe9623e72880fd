/*
 * Gives the PostScript output settings their default fonts, copies them between objects, and
 * converts the page size when its unit changes.
 */
#include "gr/files/GRPSControl.h"

#include "gr/GRCopy.h"

GRPSControl::GRPSControl()
{
    settings_.nodeFont.pString("Helvetica");
    settings_.pageLabelFont.pString("Helvetica-Bold");
    settings_.pageNumberFont.pString("Helvetica");
}

GR_COPY_DEFINE(GRPSControl, GRPSControl());

GRPSControl::~GRPSControl() = default;

void GRPSControl::GRPSControlmemberCopy(const GRPSControl& other)
{
    if (&other == this)
        return;
    GRASCIIFilememberCopy(other);
    settings_ = other.settings_;
}

int GRPSControl::units(int value)
{
    // Answering early for the unit already set keeps a repeated call from scaling the page twice.
    if ((value != 0 && value != 1) || value == settings_.units)
        return settings_.units;
    constexpr double centimetresPerInch = 2.54;
    if (value == 1) {
        // A page of 8.5 by 11 inches becomes 21.59 by 27.94 centimetres.
        settings_.pageWidth *= centimetresPerInch;
        settings_.pageHeight *= centimetresPerInch;
    } else {
        settings_.pageWidth /= centimetresPerInch;
        settings_.pageHeight /= centimetresPerInch;
    }
    return settings_.units = value;
}
