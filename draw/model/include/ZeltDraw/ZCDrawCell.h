#pragma once

#include <pf/Cell.h>
#include <pf/Color.h>

// A cell a host embeds in a graphic's text, one character of it. No part of the libraries makes
// one. A text keeps such a cell through every load into a text object: it notes the cell's place,
// font, colour and underlining from its run, and puts the cell back with them; any other cell in a
// text is dropped at the next load, its character left as ordinary text.
class ZCDrawCell : public pf::Cell {
public:
    ZCDrawCell() = default;
    ZCDrawCell(const ZCDrawCell&) = default;
    PF_CLASS();
    pf::Ref<pf::Cell> copy() const override;

    // Whether a text keeps the cell; a subclass may answer false.
    virtual bool zeltDrawCell() const { return true; }
    // The position of the cell's character in its text.
    long offset() const { return m_offset; }
    void setOffset(long offset) { m_offset = offset; }
    // The font is the cell's own (font(), setFont()).
    pf::Color* fontColor() const { return m_fontColor.get(); }
    void setFontColor(pf::Color* color) { m_fontColor = color; }
    bool underline() const { return m_underline; }
    void setUnderline(bool flag) { m_underline = flag; }

private:
    long m_offset{0};
    pf::Ref<pf::Color> m_fontColor;
    bool m_underline{false};
};
