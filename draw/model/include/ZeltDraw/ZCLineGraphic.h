#pragma once

#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <array>
#include <cstddef>
#include <limits>
#include <pf/GraphicsTypes.h>
#include <span>
#include <string_view>
#include <vector>

class ZCConnection;
class ZCLine;
class ZCLineGraphic;
class ZCVertex;

// The style of lines: the graphic style's settings; its line colour is the frame colour.
// What a line's end carries (its head and tail types), in the order of the archived names.
namespace ZCLineEndType {
inline constexpr int None = 0;
inline constexpr int Arrow = 1;
inline constexpr int TwoArrows = 2;
inline constexpr int Dot = 3;
inline constexpr int HollowArrow = 4;
inline constexpr int SolidDot = 5;
inline constexpr int SolidDiamond = 6;
inline constexpr int HollowDiamond = 7;
inline constexpr int HollowDiamondHollowDot = 8;
inline constexpr int HollowDiamondSolidDot = 9;
} // namespace ZCLineEndType

class ZCLineStyle : public ZCGraphicStyle {
public:
    PF_CLASS();

    // Black in a draft print.
    pf::Color& lineColor() const;
    void setLineColor(pf::Color& color) { setFrameColor(color); }
};

// An end decoration's shape for one end point and line width, written into the class's shared
// buffers and then filled, stroked or used as a clip. One decoration is drawn at a time.
class ZCLineEnd {
public:
    virtual ~ZCLineEnd() = default;
    virtual void setEndPoint(pf::Point, float lineWidth) = 0;
    virtual std::span<const pf::UserPathOp> operations() const = 0;
    virtual std::span<const float> data() const = 0;
    virtual std::span<const float> clipData() const = 0;
    virtual const std::array<float, 4>& boundingBox() const = 0;

    virtual void fillForLine(const ZCLineGraphic&);
    virtual void strokeForLine(const ZCLineGraphic&);
    void clipForLine(const ZCLineGraphic&);
};

// An arrow head with its tip on the end point, notched at the back; drawn at least one unit wide.
class ZCLEArrow final : public ZCLineEnd {
public:
    static ZCLEArrow& instance();
    void setEndPoint(pf::Point, float lineWidth) override;
    std::span<const pf::UserPathOp> operations() const override;
    std::span<const float> data() const override;
    std::span<const float> clipData() const override { return {}; }
    const std::array<float, 4>& boundingBox() const override;
    // Its outline is stroked one unit wide.
    void strokeForLine(const ZCLineGraphic&) override;
};

// A diamond 16 long and 8 high whose front tip lies a line width behind the end point.
class ZCLEDiamond final : public ZCLineEnd {
public:
    static ZCLEDiamond& instance();
    void setEndPoint(pf::Point, float lineWidth) override;
    std::span<const pf::UserPathOp> operations() const override;
    std::span<const float> data() const override;
    std::span<const float> clipData() const override;
    const std::array<float, 4>& boundingBox() const override;
};

// A circle of radius width + 3 about the end point, filled in the current colour.
class ZCLESolidDot : public ZCLineEnd {
public:
    static ZCLESolidDot& instance();
    void setEndPoint(pf::Point, float lineWidth) override;
    std::span<const pf::UserPathOp> operations() const override;
    std::span<const float> data() const override;
    std::span<const float> clipData() const override;
    const std::array<float, 4>& boundingBox() const override;
};

// The same circle, filled white and outlined one unit wide in the style's frame colour.
class ZCLEDot final : public ZCLESolidDot {
public:
    static ZCLEDot& instance();
    void fillForLine(const ZCLineGraphic&) override;
};

// A line through an ordered list of corner vertices, from the tail (corner 0) to the head (the
// last corner). Its end vertices may be attached to other graphics; it draws through a path object
// chosen by its shape and decorates its two ends.
//
// Segments are numbered from 0 here: segment i joins corner i and corner i+1.
class ZCLineGraphic : public ZCGraphic {
public:
    ZCLineGraphic();
    ~ZCLineGraphic() override;

    PF_CLASS();

    enum Shape : int { Curved = 0, Straight = 1, Orthogonal = 2 };
    static std::span<const std::string_view> lineShapeStringTable();
    static std::span<const std::string_view> endTypeStringTable();

    using ZCGraphic::initWithCanvas;
    void initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary) override;
    // Raises the invalid-argument exception when a listed corner is not a vertex of the map.
    bool awakeWithIdentifier(ZGObjectIdentifier&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    pf::Rect defaultBounds() const override { return bounds(); }
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    // Corners. Adding and inserting make the line the vertex's owner; removing does not clear it.
    void addCorner(ZCVertex&);
    void insertCorner(ZCVertex&, std::size_t index);
    void removeCorner(ZCVertex&);
    void removeCornerAtIndex(std::size_t index);
    std::size_t cornerCount() const { return m_corners.size(); }
    // Raises the range exception at or past the count.
    ZCVertex& cornerAtIndex(std::size_t index) const;
    std::size_t indexOfCorner(const ZCVertex&) const;
    bool containsCorner(const ZCVertex& v) const { return indexOfCorner(v) != NotFound; }
    const std::vector<pf::Ref<ZCVertex>>& corners() const { return m_corners; }
    ZCVertex* tailVertex() const;
    ZCVertex* headVertex() const;
    ZCVertex* firstVertex() const { return tailVertex(); }
    ZCVertex* lastVertex() const { return headVertex(); }
    // Obsolete: log their replacement; raise the range exception without corners.
    ZCVertex& firstCorner() const;
    ZCVertex& lastCorner() const;
    ZCVertex* nearestVertex(pf::Point) const;
    ZCVertex* vertexNextToVertex(const ZCVertex& v, const ZCVertex* not_) const;

    static constexpr std::size_t NotFound = std::numeric_limits<std::size_t>::max();

    // Ends.
    int headType() const { return m_headType; }
    int tailType() const { return m_tailType; }
    void setHeadType(int type) { m_headType = type; }
    void setTailType(int type) { m_tailType = type; }
    void setEndType(int type, const ZCVertex&);
    int endTypeForVertex(const ZCVertex&) const;
    ZCGraphic* headGraphic() const;
    ZCGraphic* tailGraphic() const;
    ZCGraphic* graphicOppositeGraphic(const ZCGraphic*) const;
    ZCGraphic* graphicOppositeVertex(const ZCVertex&) const;
    ZCGraphic* graphicForSlopeToVertex(const ZCVertex&) const;
    pf::Point vectorAwayFromVertex(const ZCVertex&) const;

    // Shape, style and update.
    int lineShape() const { return m_lineShape; }
    void setLineShape(int);
    ZCLineStyle& graphicStyle() const { return *m_lineStyle; }
    // Raises the invalid-argument exception for a style that is not a line style.
    void setGraphicStyle(ZCGraphicStyle&);
    ZCLine* line() const { return m_line.get(); }
    void allocLine();
    void update() override;
    virtual void resetBounds();
    pf::Rect groupComponentBounds() const override { return bounds(); }
    // Its frame is its path's, which takes two corners.
    bool hasExtent() const override { return m_corners.size() >= 2; }
    void setGroupComponentBounds(const pf::Rect& r, const pf::Rect&) override { setBounds(r); }
    pf::Rect drawBounds() const override;
    pf::Rect computeExtendedBounds() const override;

    // Geometry.
    pf::Point centerPoint() const override { return pointForPosition(0.5f); }
    float lengthOfSegment(int segment) const;
    float lengthOfLine() const;
    pf::Point pointForPosition(float fraction, int segment) const;
    // A point of the line always: positions outside 0 to 1 (or not numbers) are clamped.
    pf::Point pointForPosition(float position) const override;
    int segmentContainingPosition(float position) const;
    float distanceFromPoint(pf::Point, int segment) const;
    int segmentNearestPoint(pf::Point) const;
    pf::Point slopeOfSegment(int segment) const;
    pf::Point perpendicularSlopeOfSegment(int segment) const;

    // Hit testing.
    bool hit(pf::Point) const override;
    bool hitVertex(pf::Point) const;
    int knobHit(pf::Point, bool selected) const override;
    bool testAndSplit(ZCVertex&);

    // Traits.
    bool isOpaque() const override { return true; }
    bool isConnectable() const override { return false; }
    virtual bool vertexIsConnectable(const ZCVertex&) const { return true; }
    virtual bool willAcceptVertex(const ZCVertex&) const { return true; }
    bool willAlign() const override { return false; }
    int cornerMask() const override { return 0; }
    bool isValid() const override;
    bool willGraphicMove() const override;

    // Gestures.
    void startMove() override;
    bool startCopyWithArray(std::vector<pf::Ref<ZCGraphic>>&) override;
    bool startDeleteWithSet(pf::MutableSet&) override;
    using ZCGraphic::startDeleteWithSet;
    void doubleClick(pf::Object* event) override;
    virtual void editTextForVertex(ZCVertex&) { }

    // Drawing.
    void draw(const pf::Rect& damaged) override;
    void drawGraphic() override;
    void drawGraphic(pf::Color& lineColor, pf::Color& arrowColor);
    void prepareLines(pf::Color&) const;
    void unPrepareLines() const;
    void drawKnobs(const pf::Rect& damaged) override;
    void drawMarkersInRect(const pf::Rect& damaged, bool selected) override;

    // End decorations.
    float arrowOffset(int type) const;
    void fudgeRectByArrowType(pf::Rect&) const;
    pf::Point getArrowOffsetVector(std::size_t from, std::size_t to, int type) const;
    void drawArrows(pf::Color& arrowColor);
    void drawArrow(int type, float angle, std::size_t index, pf::Point vector, pf::Color& arrowColor);
    static void rotateAbout(pf::Point, float degrees);

    // Undo support.
    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    void addInChange(CMExistenceChange&) override;
    void removeInChange(CMExistenceChange&) override;

private:
    // The path is recomputed when the corners changed since it was.
    void refreshPath();

    std::vector<pf::Ref<ZCVertex>> m_corners;
    pf::Ref<ZCLineStyle> m_lineStyle;
    int m_lineShape{Straight};
    pf::Ref<ZCLine> m_line;
    std::vector<std::int32_t> m_cornerIDs;
    pf::Ref<ZCConnection> m_preconnection;
    pf::Ref<ZCConnection> m_postconnection;
    int m_headType{0};
    int m_tailType{0};
};
