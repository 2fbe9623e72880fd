#pragma once

#include <ZeltDraw/ZCGraphic.h>

class ZCLineGraphic;

// The point graphic lines are made of. A corner of a line names the line as its owner; a free
// vertex (no owner) stands alone as a junction for line ends. An end or free vertex may be attached
// to a graphic, at a position on its outline or towards its centre (-1), and then takes its point
// from that graphic. It is drawn as a knob only: a square for ends and free vertices, a diamond
// for the corners between.
class ZCVertex : public ZCGraphic, public ZCAttachedVertex {
public:
    PF_CLASS();

    // The side of the knob pictures in pixels.
    static constexpr float KnobSize = 7;

    using ZCGraphic::initWithCanvas;
    void initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    bool awakeWithIdentifier(ZGObjectIdentifier&) override;
    void setGraphicDuringRead(ZCGraphic* g) { setGraphic(g); }
    pf::Rect defaultBounds() const override { return ZCGraphic::bounds(); }
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    // ZCAttachedVertex.
    float position() const override { return m_position; }
    ZCGraphic* ownerLine() const override;
    ZCGraphic* graphicForSlope() const override;
    void setPoint(pf::Point) override;
    void setGraphic(ZCGraphic*) override;
    void attachToGraphic(ZCGraphic&) override;

    ZCLineGraphic* line() const { return m_ownerLine.get(); }
    ZCGraphic* graphic() const { return m_graphic.get(); }
    pf::Point point() const { return m_point; }
    pf::Point centerPoint() const override { return m_point; }
    pf::Point findCrossing(float, pf::Point) const override { return m_point; }
    bool isConnectionToCenter() const { return m_position == -1.0f; }
    int cornerMask() const override { return 0; }
    bool willAlign() const override { return false; }
    void sizeToGrid() override { alignToGrid(); }
    void setOwnerLine(ZCLineGraphic*);
    void setBounds(const pf::Rect&) override;
    void setPosition(float position) { m_position = position; }
    void setConnectionToCenter() { setPosition(-1.0f); }
    pf::Rect groupComponentBounds() const override { return renderBounds(); }
    void setGroupComponentBounds(const pf::Rect& r, const pf::Rect&) override { setBounds(r); }

    // Line membership.
    bool isEndVertex() const;
    int endType() const;
    void setEndType(int);
    bool isConnectable() const override;
    bool isValid() const override;
    void editText(pf::Object* event) override;
    void doubleClick(pf::Object* event) override;

    // Attachment. Attaching to null detaches.
    void attachTo(ZCGraphic*);
    void detach();
    // True for the vertex itself, its line and the groups holding either: the vertex's place would
    // depend on itself there, so an archive naming one of them leaves it unattached.
    bool isPartOf(const ZCGraphic&) const;
    void updateConnectionToGraphic();
    // What an attached graphic asks when its outline changed.
    void followGraphic();
    bool willGraphicMove() const override;
    // A corner is a part of its line: taken into a group alone, it would leave the line without it.
    bool willGroup() const override { return !m_ownerLine && willGraphicMove(); }
    void graphicWillMove() { startMove(); }
    void graphicEndedMove() { finishMove(); }
    void graphicWillResize();
    void graphicEndedResize() { }
    void graphicWillAlign();
    void graphicEndedAlign() { finishAlign(); }

    // Gestures and deletion.
    void startMove() override;
    void startResize() override;
    void startAlign() override;
    void finishMove() override;
    void finishGroup() override { ZCGraphic::finishMove(); }
    void testForSplit();
    bool willDelete() const override;
    bool startDeleteWithSet(pf::MutableSet&) override;
    bool startDeleteWithSet(pf::MutableSet&, ZCGraphic& vertex) override;

    // Geometry, drawing, hit testing. The frame is a zero-size rectangle at the render point.
    pf::Point renderPoint() const;
    pf::Rect renderRect() const;
    pf::Rect renderBounds() const { return {renderPoint(), {0, 0}}; }
    pf::Rect computeExtendedBounds() const override { return renderRect(); }
    bool hit(pf::Point) const override;
    Hit itemAtPoint(pf::Point, bool selected) override;
    pf::GraphicsContext& unselectedImage() const;
    pf::GraphicsContext& selectedImage() const;
    void drawSelected(bool selected) const;
    void drawKnobs(const pf::Rect& damaged) override;
    void draw(const pf::Rect& damaged) override;
    void drawGraphic() override;
    void drawHighlight() const { drawSelected(false); }

    // Undo support.
    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    // Raises the invalid-argument exception when the change holds no corner position.
    void addInChange(CMExistenceChange&) override;
    void removeInChange(CMExistenceChange&) override;

private:
    pf::Weak<ZCLineGraphic> m_ownerLine;
    pf::Weak<ZCGraphic> m_graphic;
    float m_position{-1.0f};
    std::int32_t m_graphicID{-1};
    pf::Point m_point;
};
