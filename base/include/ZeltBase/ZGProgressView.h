#pragma once

#include <pf/View.h>

// Shows a value between 0 and a maximum as a pie that fills clockwise from twelve o'clock.
class ZGProgressView : public pf::View {
public:
    static pf::Ref<ZGProgressView> make(const pf::Rect& frame);

    PF_CLASS();

    float maxFloatValue() const { return m_maxValue; }
    // Does not redraw.
    void setMaxFloatValue(float value) { m_maxValue = value; }
    float floatValue() const { return m_curValue; }
    // A value that moves the pie by less than a whole degree is not stored and redraws nothing; one at
    // or above the maximum is stored as the maximum.
    void setFloatValue(float);
    // The value's angle in whole degrees, floor(360 × value ÷ maximum); 0 for a maximum of 0.
    float xFromValue(float value) const;

    void drawRect(const pf::Rect&) override;

protected:
    ZGProgressView() = default;
    explicit ZGProgressView(const pf::Rect& frame)
        : View(frame)
    {
    }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    float m_maxValue{1.0f};
    float m_curValue{0};
};

// The same value as a bar that fills from the left.
class ZGProgressBarView : public ZGProgressView {
public:
    static pf::Ref<ZGProgressBarView> make(const pf::Rect& frame);

    PF_CLASS();

    // The width of the filled part: bounds width × value ÷ maximum, to the nearest whole number.
    float filledWidth() const;
    void drawRect(const pf::Rect&) override;

protected:
    using ZGProgressView::ZGProgressView;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};
