/*
 * Draws progress as a pie, or in the subclass as a horizontal bar. Both share the current and
 * maximum value; setFloatValue stores a value and asks for a redraw, and drawRect later turns it
 * into an angle or a width.
 */
#include <ZeltBase/ZGProgressView.h>
#include <algorithm>
#include <cmath>
#include <pf/Class.h>
#include <pf/PS.h>

namespace {
constexpr float PaleGray = 2.0f / 3.0f;
constexpr float DarkGray = 1.0f / 3.0f;
} // namespace

pf::Ref<ZGProgressView> ZGProgressView::make(const pf::Rect& frame)
{
    return pf::make<ZGProgressView>(frame);
}

pf::Class& ZGProgressView::classObject()
{
    // A function's static is set up once, so the class is defined at the first call; defining it
    // also asks for the superclass object, which is thereby defined first.
    static pf::Class& defined = pf::Class::define("ZGProgressView", &View::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZGProgressView>()); });
    return defined;
}

float ZGProgressView::xFromValue(float value) const
{
    // An empty range shows empty.
    if (m_maxValue == 0)
        return 0;
    // Whole degrees, rounded down: 25 of 100 gives 90.
    return std::floor(360.0f * value / m_maxValue);
}

void ZGProgressView::setFloatValue(float value)
{
    // A change that stays within the same degree is neither drawn nor stored. With a maximum of
    // 1000, going from 0 to 2 gives 0.72, still degree 0; going to 3 gives 1.08 and is taken.
    if (xFromValue(value) == xFromValue(m_curValue))
        return;
    // Only the upper end is limited here; a negative value is kept and drawn as empty.
    m_curValue = value < m_maxValue ? value : m_maxValue;
    setNeedsDisplay(true);
}

void ZGProgressView::drawRect(const pf::Rect&)
{
    pf::Rect b = bounds();
    pf::ps::setgray(PaleGray);
    pf::ps::rectfill(b);
    float cx = b.size.width / 2;
    float cy = b.size.height / 2;
    float r = std::min(cx, cy);
    float sweep = xFromValue(m_curValue);
    pf::ps::setgray(DarkGray);
    pf::ps::moveto(cx, cy);
    if (sweep >= 360) {
        // Two half turns, so that neither arc starts and ends at the same angle, which could be
        // taken for an empty one.
        pf::ps::arcn(cx, cy, r, 90, -90);
        pf::ps::arcn(cx, cy, r, -90, -270);
        pf::ps::fill();
        pf::ps::setgray(0);
        pf::ps::arc(cx, cy, r, 90, 450);
        pf::ps::stroke();
        return;
    }
    // The sector ends at 450 − sweep degrees, written here as 90 − sweep so that an empty sector
    // stays empty however the arc operators reduce their angles.
    float end = 90 - std::max(sweep, 0.0f);
    // Clockwise from the top: a sweep of 90 ends at 0 degrees, filling the upper right quarter.
    pf::ps::arcn(cx, cy, r, 90, end);
    pf::ps::fill();
    pf::ps::setgray(0);
    // Filling used up the path, so the outline is built anew.
    pf::ps::moveto(cx, cy);
    pf::ps::arcn(cx, cy, r, 90, end);
    pf::ps::lineto(cx, cy);
    pf::ps::arc(cx, cy, r, end, 90);
    pf::ps::stroke();
}

pf::Ref<ZGProgressBarView> ZGProgressBarView::make(const pf::Rect& frame)
{
    return pf::make<ZGProgressBarView>(frame);
}

pf::Class& ZGProgressBarView::classObject()
{
    static pf::Class& defined = pf::Class::define("ZGProgressBarView", &ZGProgressView::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZGProgressBarView>()); });
    return defined;
}

float ZGProgressBarView::filledWidth() const
{
    if (maxFloatValue() == 0)
        return 0;
    // Rounded to the nearest whole unit: a width of 200 at 1 of 3 gives 67.
    return std::rint(bounds().size.width * floatValue() / maxFloatValue());
}

void ZGProgressBarView::drawRect(const pf::Rect&)
{
    pf::Rect b = bounds();
    pf::ps::setgray(PaleGray);
    pf::ps::rectfill(b);
    pf::ps::setgray(DarkGray);
    pf::ps::rectfill(b.origin.x, b.origin.y, filledWidth(), b.size.height);
}
