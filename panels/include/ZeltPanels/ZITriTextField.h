#pragma once

#include <ZeltPanels/ZITriStateProtocol.h>
#include <pf/TextField.h>
#include <string>

namespace pf {
class Font;
class MutableSet;
} // namespace pf

// A text field that votes: the same number or string from every object shows it, differing values
// leave the field empty. A field being edited when the reset began has its text selected again,
// unless the text typed already reads as the value shown: then the typing is left as it was.
class ZITriTextField : public pf::TextField, public ZITriStateProtocol {
public:
    static pf::Ref<ZITriTextField> make(const pf::Rect& frame);

    PF_CLASS();

    void setIntValue(int) override;
    void setFloatValue(float) override;
    void setStringValue(std::string) override;
    void setEnabled(bool) override;
    // One vote of an object that is enabled or not.
    void setEnabledIntValue(bool enabled, int value);
    void setEnabledFloatValue(bool enabled, float value);

    void beginReset() override;
    void endReset() override;
    bool isResetting() const override { return m_votes.resetting(); }

    // Sent by a chatty slider whose target the field is: reports once, when the drag ends.
    void slidingDidEnd(pf::Object* sender);

protected:
    ZITriTextField() = default;
    explicit ZITriTextField(const pf::Rect& frame)
        : pf::TextField(frame)
    {
    }
    std::string defaultCellTitle() const override { return "TriText"; }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    enum class Voted { Int = 0, Float = 1, String = 2, Nothing = 3, Differing = 4 };
    bool forgetDisabledVotes(bool enabled);

    ZITriEnabledVotes m_votes;
    Voted m_resetState{Voted::Nothing};
    int m_desiredValue{0};
    float m_desiredFloatValue{0};
    bool m_wasEditing{false};
};

// Lengths in points, shown and read in the user's unit: inches, centimetres, points or picas, from
// the default "NSMeasurementUnit" (picas unless it names another) unless a unit is set.
class ZITriUnitField : public ZITriTextField {
public:
    enum Unit { Inches = 0, Centimeters = 1, Points = 2, Picas = 3 };

    static pf::Ref<ZITriUnitField> make(const pf::Rect& frame);

    PF_CLASS();

    void setUnit(int unit);
    // The unit set, else the user default's, looked up at each call.
    int unit() const;
    void setDisplayLeadingSign(bool flag) { m_displayLeadingSign = flag; }

    void setFloatValue(float points) override;
    void setIntValue(int points) override;
    // The text read back in points: a number, then a unit word (the field's unit when it has none or
    // one not recognised). Text longer than 32 characters, text that does not start with a finite
    // decimal number (nan, inf, hexadecimal, an overflowing exponent) reads as 0.
    float floatValue() const override;

    void awakeFromNib();
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    // The unit an abbreviation names; an empty or unknown word gives the field's unit.
    int closestMatch(std::string_view word) const;
    // The length of the shorter string when it is a prefix of the other, else 0.
    static std::size_t compare(std::string_view a, std::string_view b);

protected:
    ZITriUnitField() = default;
    explicit ZITriUnitField(const pf::Rect& frame)
        : ZITriTextField(frame)
    {
    }
    std::string defaultCellTitle() const override { return "TriUnit"; }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    bool m_displayLeadingSign{false};
    int m_unit{Picas};
    bool m_unitHasBeenSet{false};
};

// A field that shows a font as its name and size, opens the font panel when clicked and keeps the
// panel in step while it is edited.
class ZITriFontField : public ZITriTextField {
public:
    static pf::Ref<ZITriFontField> make(const pf::Rect& frame);

    PF_CLASS();

    bool showFontValue() const { return m_showFontValue; }
    void setShowFontValue(bool flag) { m_showFontValue = flag; }
    bool useFontValue() const { return m_useFontValue; }
    void setUseFontValue(bool flag) { m_useFontValue = flag; }

    // Null is no font: nothing changes.
    void setFontValue(pf::Font*);
    // One font of the set; null when it is empty.
    pf::Font* fontValue() const;
    std::size_t fontCount() const;
    void setFont(pf::Font*) override;

    void beginReset() override;
    void endReset() override;
    void selectText(pf::Object* sender) override;
    void performClick(pf::Object* sender) override;
    void mouseDown(pf::Event&) override;
    // From the font manager: converts the field's font and reports it; nothing without a font.
    void changeFont(pf::Object* sender);

    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    // Brings the font panel in step while the field is edited in the key window.
    bool updateFM();

protected:
    ZITriFontField();
    explicit ZITriFontField(const pf::Rect& frame);
    std::string defaultCellTitle() const override { return "TriFont"; }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<pf::MutableSet> m_fonts;
    bool m_showFontValue{true};
    bool m_useFontValue{false};
    bool m_fontWasSet{false};
    bool m_amChangingFont{false};
};
