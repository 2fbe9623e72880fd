#pragma once

#include <ZeltDraw/ZCGraphic.h>
#include <vector>

// A graphic made of other graphics, which move, resize, rotate, flip, lock, delete and archive as
// one. Components keep their own frames and angles in canvas coordinates; the group's frame is
// their union, and a change of the group's frame, angle or flips is applied to each of them.
// Index 0 is the front-most component.
class ZCGroup : public ZCGraphic {
public:
    PF_CLASS();

    using ZCGraphic::initWithCanvas;
    void initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    // Wakes the components read with the group; false while one of them still waits.
    bool awakeWithIdentifier(ZGObjectIdentifier&) override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    const std::vector<pf::Ref<ZCGraphic>>& list() const { return m_components; }
    const std::vector<pf::Ref<ZCGraphic>>* groupComponents() const override { return &m_components; }
    ZCGraphic* hitGraphic() const { return m_hitGraphic.get(); }
    void setList(std::vector<pf::Ref<ZCGraphic>>);
    // The frame from the components' boxes; a rotated group keeps the frame it has.
    void findBounds();
    bool hasExtent() const override;
    void setBounds(const pf::Rect&) override;
    void repositionComponents(const pf::Rect& oldFrame);
    void setCanvas(ZCCanvas*) override;
    void reassignUniqueID() override;
    void setHorizontalFlip(bool) override;
    void setVerticalFlip(bool) override;
    void setRotationAngle(int degrees) override;
    void updateLines();
    // A copy kept as an undo state also keeps where each component was; given back, it puts every
    // component there exactly, where scaling the frame back would round or refit them.
    void copyValuesFrom(const pf::Object& source) override;

    void draw(const pf::Rect& damaged) override;
    pf::Rect computeExtendedBounds() const override;
    bool hit(pf::Point) const override;
    Hit itemAtPoint(pf::Point, bool selected) override;
    // Frames of width or height 1 or less are refused.
    bool setResizeBounds(const pf::Rect&, bool hFlip, bool vFlip) override;
    float naturalAspectRatio() const override;
    bool willGraphicResize() const override { return true; }
    void editText(pf::Object* event) override;
    void doubleClick(pf::Object* event) override;
    void sendConnections(pf::Selector) override;

    void startMove() override;
    void startResize() override;
    void startAlign() override;
    void startRotation() override;
    void finishMove() override;
    void finishResize() override;
    void finishAlign() override;
    void finishRotation() override;
    bool startDeleteWithSet(pf::MutableSet&) override;
    using ZCGraphic::startDeleteWithSet;
    void deleteGraphic() override;
    void undelete() override;
    // Back on the canvas, the group owns its components again, and so does every group among them.
    void addInChange(CMExistenceChange&) override;
    // A group leaving the canvas lets its components go, unless it leaves to join another group.
    void removeInChange(CMExistenceChange&) override;

private:
    // Where a component stood: its frame, and a line's corner points. In order through nested groups.
    struct Place {
        pf::Rect frame;
        std::vector<pf::Point> corners;
    };
    void collectPlaces(std::vector<Place>&) const;
    void restorePlaces(const std::vector<Place>&, std::size_t& next);

    void flipComponents(bool horizontal);
    void adoptComponents();
    void attachComponentLines();
    void collectLinesToDelete(pf::MutableSet& set, const ZCGroup& leaving) const;

    std::vector<pf::Ref<ZCGraphic>> m_components;
    pf::Weak<ZCGraphic> m_hitGraphic;
    std::vector<pf::Ref<ZCGraphic>> m_asleep;
    std::vector<Place> m_places;
};
