#pragma once

#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCTextThing.h>

// The line the editor makes: a line that may carry a text label. The label's box is centred on the
// point of the line at its position (0 the tail, 1 the head, counted in segments), moved along the
// segment's normal by its offset; its width is the user's, its height follows the text. A label
// switched off keeps its text, which is still archived.
class ZCLabeledLineGraphic : public ZCLineGraphic, public ZCTextOwner, public ZCFindable {
public:
    ZCLabeledLineGraphic();
    ~ZCLabeledLineGraphic() override;
    PF_CLASS();

    using ZCLineGraphic::initWithCanvas;
    void initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    bool labeled() const { return m_labeled; }
    float labelPosition() const { return m_labelPosition; }
    float labelOffset() const { return m_labelOffset; }
    // The label's text while labelled, else null.
    ZCTextThing* text() const { return m_labeled ? m_text.get() : nullptr; }
    // The text object, shown or not.
    ZCTextThing* labelText() const { return m_text.get(); }
    // The label moves at the next setTextBounds.
    void setLabelPosition(float);
    void setLabelOffset(float);
    // Switching on shows the old text, or a new label "Label".
    void setLabeled(bool);
    // A new label of the text, sized to it in the canvas's default font.
    void setLabel(std::string_view utf8);
    // Places the label on the line; nothing without a canvas or with fewer than two corners.
    void setTextBounds();
    float textWidth() const;
    void setTextWidth(float);
    // Segments from 1, as the path objects number them.
    void getUAndSegmentForPosition(float position, float& u, int& segment) const;
    float positionForU(float u, int segment) const;

    void changeFont(pf::Object* sender);
    void setTextGray(float white);
    void resetBounds() override;
    void setCanvas(ZCCanvas*) override;

    bool willSelectText() const override { return !isLocked(); }
    // An unlabelled line gets the label "Label", opened with all of it selected.
    void editText(pf::Object* event) override;
    void selectText(long start, long end) override;
    void textIsEmpty(ZCTextThing&) override { m_labeled = false; }
    // Ending an edit empty hides the label; undoing the edit shows it again.
    std::any fittedState() const override { return m_labeled; }
    void restoreFittedState(const std::any&) override;
    void textDidResize() override;
    void textDidEnd() override;

    // Geometry and hit testing.
    pf::Rect insetByKnobsAndFrame(const pf::Rect&) const;
    pf::Rect labelBounds() const;
    pf::Rect knobBounds() const override;
    pf::Rect drawBounds() const override;
    void invalidateLabelBounds();
    pf::Point center() const;
    bool hit(pf::Point) const override;
    int knobHit(pf::Point, bool selected) const override;
    // Dragging a label knob: the width is twice the distance from the line's middle.
    int moveCorner(int knob, pf::Point, bool constrain) override;
    void constrainCorner(int, float) override { }

    void drawGraphic() override;
    void drawKnobs(const pf::Rect& damaged) override;
    // Only the rotation: flips do not apply to a labelled line.
    using ZCGraphic::applyTransformationsInRect;
    using ZCGraphic::removeTransformationsInRect;
    bool applyTransformationsInRect(const pf::Rect& r, const pf::Rect& graphicBounds) override;
    bool removeTransformationsInRect(const pf::Rect& r, const pf::Rect& graphicBounds) override;

    bool checkSpelling(bool spell, pf::Object* pattern, bool ignoreCase, bool regex, int flags) override;
    bool replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase, bool regex,
        bool onlySearchSelected) override;
    bool hasFindableText() const override { return m_labeled && m_text; }

    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;

private:
    void createNewLabel();
    void adoptText(pf::Ref<ZCTextThing>);
    std::string changeName(const pf::Object& before, const pf::Object& after, bool undo) const;

    bool m_labeled{false};
    pf::Ref<ZCTextThing> m_text;
    // In an undo snapshot: the text object the line had.
    pf::Ref<ZCTextThing> m_heldText;
    float m_labelPosition{0.5f};
    float m_labelOffset{0};
    float m_textWidth{0};
};
