#pragma once

#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCTextThing.h>

// A symbol that carries a text inside its shape. The text's box is the largest rectangle the shape
// inscribes, mirrored with the flips, and follows every change of frame, shape or flips; the text
// itself is drawn unmirrored over the shape. A double click edits it in place.
class ZCTextGraphic : public ZCSymbolGraphic, public ZCTextOwner, public ZCFindable {
public:
    ZCTextGraphic();
    ~ZCTextGraphic() override;
    PF_CLASS();

    using ZCSymbolGraphic::initWithCanvas;
    void initWithCanvas(ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style, bool assignUniqueID,
        const pf::Dictionary& dictionary) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    ZCTextThing& text() const { return *m_text; }
    void setString(std::string_view utf8) { m_text->setString(utf8); }
    // Whether the text is archived; whether its box follows the text; whether it takes rich text.
    virtual bool writeText() const { return true; }
    virtual bool textResizable() const { return false; }
    std::optional<bool> isRichText() const override { return true; }

    void setBounds(const pf::Rect&) override;
    void setShape(SHShape&) override;
    void setHorizontalFlip(bool) override;
    void setVerticalFlip(bool) override;
    void setCanvas(ZCCanvas*) override;
    // The text's box from the shape.
    virtual void setTextBounds();
    // Inset by 1 + half the line width, at most to the middle.
    pf::Rect insetRectByLineWidth(const pf::Rect&) const;

    bool willSelectText() const override { return !isLocked(); }
    void editText(pf::Object* event) override;
    // Edits the text when the press lies on the graphic.
    void doubleClick(pf::Object* event) override;
    void selectText(long start, long end) override;
    void textDidEnd() override { update(); }
    void textDidResize() override;

    void drawGraphic() override;
    void drawShadowInRect(const pf::Rect& r, const pf::Rect& f) override;
    void drawKnobs(const pf::Rect& damaged) override;

    bool checkSpelling(bool spell, pf::Object* pattern, bool ignoreCase, bool regex, int flags) override;
    bool replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase, bool regex,
        bool onlySearchSelected) override;

protected:
    // Until the text was read, frame changes leave it alone.
    bool isTextReady() const { return m_textReady; }
    // "bounds" and "resizable", the box the text takes when its archive names none.
    pf::Ref<pf::Dictionary> textDefaults(const pf::Rect& box) const;

private:
    pf::Ref<ZCTextThing> m_text;
    bool m_textReady{false};
};

// A text graphic that can be free text: while it is, its height follows its text so that the
// shape's inscribed rectangle is as high as the laid-out text, and only the width is the user's,
// through knobs at the middles of the left and right edges.
class ZCFlexTextGraphic : public ZCTextGraphic {
public:
    PF_CLASS();

    using ZCTextGraphic::initWithCanvas;
    void initWithCanvas(ZCCanvas* canvas, SHShape* shape, ZCSymbolStyle* style, bool assignUniqueID,
        const pf::Dictionary& dictionary) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    virtual bool freeTextDefault() const { return true; }
    bool isFlexText() const { return m_isFlexText; }
    void setFlexText(bool);

    void setBounds(const pf::Rect&) override;
    void setShape(SHShape&) override;
    void setTextBounds() override;
    void update() override;
    int knobHit(pf::Point, bool selected) const override;
    void drawKnobs(const pf::Rect& damaged) override;
    // The width of the text in its first font, rounded up, plus 14.
    float textWidth() const;
    // A grouped free text becomes a fixed text graphic, as one recorded change.
    void didGroup();
    // The frame fitted to the text, with what the next fitting starts from.
    std::any fittedState() const override;
    void restoreFittedState(const std::any&) override;

    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;

private:
    // The height search: the frame's height for which the inscribed height equals the text's.
    void getBoundsFromText();

    bool m_isFlexText{false};
    pf::Rect m_oldTextBounds;
    pf::Rect m_oldGraphicBounds;
};
