#pragma once

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObject.h>
#include <array>
#include <cstdint>
#include <editledger/CMExistenceChangeProtocol.h>
#include <editledger/CMObjectChangeProtocol.h>
#include <pf/Geometry.h>
#include <pf/Selector.h>
#include <pf/Weak.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZCCanvas;
class ZCCanvasDisplayer;
class ZCGraphic;
class ZCMarker;
class ZCMarkerCollection;
class ZGObjectIdentifier;
namespace pf {
class Color;
class GraphicsContext;
} // namespace pf

// Knob codes: bit 1 the middle in y, 3 maximum y, 4 the middle in x, 12 maximum x; 16 is the
// minimum corner, so that 0 means no knob.
namespace ZCKnob {
inline constexpr int MinXMinY = 16;
inline constexpr int MinXMidY = 1;
inline constexpr int MinXMaxY = 3;
inline constexpr int MidXMaxY = 7;
inline constexpr int MaxXMaxY = 15;
inline constexpr int MaxXMidY = 13;
inline constexpr int MaxXMinY = 12;
inline constexpr int MidXMinY = 4;
// Not a knob of the graphic: the one being created, resized from its maximum corner.
inline constexpr int Creating = 32;
} // namespace ZCKnob

// What the editor's table is indexed by after a press: what of a graphic lies under the point.
namespace ZCHitRow {
inline constexpr int Nothing = 0;
inline constexpr int Knob = 1;
// Kept free in the table; no graphic reports it.
inline constexpr int Reserved = 2;
inline constexpr int SelectedBody = 3;
inline constexpr int UnselectedBody = 4;
inline constexpr int UnselectedConnectableBody = 5;
inline constexpr int SelectedConnectableBody = 6;
inline constexpr int LockedBody = 7;
inline constexpr int Marker = 8;
} // namespace ZCHitRow

// Composite the square (0, 0, size, size) of the knob picture at each point, source over.
void ZCCompositeKnobs(pf::GraphicsContext& knob, float size, std::span<const pf::Point, 8> points);
void ZCCompositeTwoKnobs(pf::GraphicsContext& knob, float size, pf::Point first, pf::Point second);

// 0 when equal, 1 when a is the greater, -1 otherwise.
int compareFloats(float a, float b);

// Told about a graphic's gestures and frame changes. Offered to host applications; every message
// defaults to doing nothing.
class ZCGraphicDelegate {
public:
    virtual void startMove() { }
    virtual void finishMove() { }
    virtual void startResize() { }
    virtual void finishResize() { }
    virtual void startAlign() { }
    virtual void finishAlign() { }
    virtual void startRotation() { }
    virtual void finishRotation() { }
    virtual void graphicBoundsDidChange(ZCGraphic&) { }

protected:
    ~ZCGraphicDelegate() = default;
};

// What a graphic needs of a line vertex attached to it. The vertex graphic adopts it; besides, it
// answers the named messages "graphicWillMove", "graphicEndedMove", "graphicWillResize",
// "graphicEndedResize", "graphicWillAlign" and "graphicEndedAlign" that gestures send to it.
class ZCAttachedVertex {
public:
    // Where on the graphic the vertex sits; -1 points at the centre, clipped at the outline.
    virtual float position() const = 0;
    // The line the vertex belongs to, or null.
    virtual ZCGraphic* ownerLine() const = 0;
    // The graphic the owner line takes the slope at this vertex from (the line's neighbour of it).
    virtual ZCGraphic* graphicForSlope() const = 0;
    virtual void setPoint(pf::Point) = 0;
    virtual void setGraphic(ZCGraphic*) = 0;
    virtual void attachToGraphic(ZCGraphic&) = 0;

protected:
    ~ZCAttachedVertex() = default;
};

// The root of everything drawn on a canvas: an identity in the canvas, a frame, a rotation in whole
// degrees about the frame's centre, two flips, a lock, the canvas and group it belongs to, the
// vertices attached to it, delegates and markers. It keeps its extended bounds (the area its
// drawing, knobs and markers may touch) cached and asks its canvas to redraw them when they change.
//
// Made in two phases: the class's factory (or pf::make) builds a plain graphic, and one of the
// initialisers below reads it, since reading calls methods subclasses override.
class ZCGraphic : public ZGObject, public CMObjectChangeProtocol, public CMExistenceChangeProtocol {
public:
    ZCGraphic();
    ~ZCGraphic() override;

    PF_CLASS();

    // Creation. T is ZCGraphic or a subclass.
    // A new graphic with every default and a fresh identifier.
    template <class T = ZCGraphic> static pf::Ref<T> graphicWithCanvas(ZCCanvas* canvas)
    {
        pf::Ref<T> graphic = pf::make<T>();
        graphic->initWithCanvas(canvas);
        return graphic;
    }
    template <class T = ZCGraphic>
    static pf::Ref<T> graphicWithCanvas(
        ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary)
    {
        pf::Ref<T> graphic = pf::make<T>();
        graphic->initWithCanvas(canvas, assignUniqueID, dictionary);
        return graphic;
    }
    // The same for a class of the registry.
    static pf::Ref<ZCGraphic> graphicOfClass(
        const pf::Class&, ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary);

    // The reading initialiser every other one ends in. Overrides call it first, then read their keys.
    virtual void initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary);
    // A new graphic: the reading initialiser with every default and a fresh identifier. Classes whose
    // new graphics differ from their defaults override it (and say `using ZCGraphic::initWithCanvas`
    // when they override the other one too).
    virtual void initWithCanvas(ZCCanvas* canvas) { initWithCanvas(canvas, true, nilDictionary()); }
    // Reads the identifier, or hands out a fresh one when asked and none was archived.
    void assignUniqueID(bool assign, const pf::Dictionary& dictionary);
    // initWithCanvas with no canvas and no identifier.
    void initWithDictionary(const pf::Dictionary&) override;

    // Type registry: archives name a graphic's class by its type name under "type". Registering
    // appends; the first class of a name wins. ZCGraphic itself is named but not registered.
    static void registerClass(const pf::Class&, std::string typeName);
    // The type name of the class or of its nearest named superclass.
    static std::string_view nameOfClass(const pf::Class&);
    std::string_view typeName() const { return nameOfClass(objectClass()); }
    // Null when "type" is missing or no registered class has the name.
    static const pf::Class* classForDictionary(const pf::Dictionary&);

    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    virtual pf::Rect defaultBounds() const { return pf::ZeroRect; }
    // Resolves the identifiers the graphic refers to; false asks to be called again later.
    virtual bool awakeWithIdentifier(ZGObjectIdentifier&);

    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    // Membership and identity.
    ZCCanvas* canvas() const;
    virtual void setCanvas(ZCCanvas*);
    ZCGraphic* ownerGroup() const { return m_ownerGroup.get(); }
    void setOwnerGroup(ZCGraphic*);
    float maxGroupRotationAngle() const { return m_maxGroupRotationAngle; }
    void setMaxGroupRotationAngle(float angle) { m_maxGroupRotationAngle = angle; }
    // The canvas's current display view, or null.
    ZCCanvasDisplayer* view() const;
    // That view's zoom; 1 without a view or for a view answering 0.
    float zoom() const;
    std::int32_t uniqueID() const { return m_uniqueID; }
    void setUniqueID(std::int32_t identifier) { m_uniqueID = identifier; }
    virtual void reassignUniqueID();
    virtual void deleteGraphic();
    virtual void undelete();
    bool isDeleted() const { return m_flags & Deleted; }
    bool isAwake() const;

    // The components of a group, in order; null for a graphic that is not a group.
    virtual const std::vector<pf::Ref<ZCGraphic>>* groupComponents() const { return nullptr; }

    // Permissions and traits.
    virtual bool willGraphicMove() const { return !isLocked(); }
    virtual bool willDelete() const { return !isLocked(); }
    virtual bool willRotate() const { return !isLocked(); }
    virtual bool willGroup() const { return willGraphicMove(); }
    virtual bool willAlign() const { return true; }
    virtual bool willGraphicResize() const { return true; }
    virtual bool willSelectText() const { return false; }
    virtual bool willDeleteConnection(ZCGraphic& /*vertex*/) const { return true; }
    virtual bool willAcceptColorDrop() const { return false; }
    virtual bool isConnectable() const { return true; }
    virtual bool ignoresSelectAll() const { return false; }
    virtual bool isOpaque() const { return true; }
    virtual bool isValid() const;
    virtual float naturalAspectRatio() const { return 1.0f; }
    // Width over height; 1 for a frame without height.
    virtual float constrainAspectRatio() const;
    virtual int cornerMask() const { return -1; }
    virtual bool connectionWillMove(ZCGraphic& /*vertex*/) const { return false; }

    // Lock.
    void setLocked(bool);
    void lock() { setLocked(true); }
    void unlock() { setLocked(false); }
    bool isGraphicLocked() const { return m_flags & Locked; }
    bool isLockedCheckGroup(bool checkGroup) const;
    bool isLocked() const { return isLockedCheckGroup(true); }

    // Frame. Every setter ends in setBounds, which subclasses override to keep derived geometry in
    // step; setBounds does not redraw.
    const pf::Rect& bounds() const { return m_bounds; }
    virtual void setBounds(const pf::Rect&);
    void moveBy(pf::Point vector);
    void moveTo(pf::Point origin);
    void centerAt(pf::Point center);
    void sizeTo(pf::Size);
    virtual pf::Point centerPoint() const;
    pf::Point pointForCorner(int knob) const;
    virtual pf::Point pointForPosition(float position) const;
    pf::Size originalSize() const { return m_originalSize; }
    virtual pf::Rect drawBounds() const { return m_bounds; }
    pf::Rect frameBounds() const;
    pf::Rect rotatedDrawBounds() const;
    virtual pf::Rect knobBounds() const;
    virtual pf::Rect computeExtendedBounds() const;
    const pf::Rect& extendedBounds()
    {
        if (m_flags & CalcExtendedBound) {
            m_extendedBounds = computeExtendedBounds();
            m_flags &= ~static_cast<std::uint32_t>(CalcExtendedBound);
        }
        return m_extendedBounds;
    }
    void setCalcExtendedBound(bool flag);
    void invalidateExtendedBounds();

    // Rotation and flips.
    int rotationAngle() const { return m_rotationAngle; }
    bool isRotated() const { return m_rotationAngle != 0; }
    virtual void setRotationAngle(int degrees);
    void rotateBy(int degrees)
    {
        setRotationAngle(static_cast<int>((static_cast<long long>(m_rotationAngle) + degrees) % 360));
    }
    void setFrameRotation(int degrees) { setRotationAngle(degrees); }
    float rotationSine() const { return m_sin; }
    float rotationCosine() const { return m_cos; }
    // An offset from the centre in the unrotated frame to the offset on the canvas, and back.
    pf::Point convertPointToGraphic(pf::Point vector) const;
    pf::Point convertPointFromGraphic(pf::Point vector) const;
    // The rectangle enclosing the rectangle turned about the graphic's centre.
    pf::Rect convertRectFromGraphic(const pf::Rect&) const;
    bool isFlippedHorizontal() const { return m_flags & HorizontalFlip; }
    bool isFlippedVertical() const { return m_flags & VerticalFlip; }
    virtual void setHorizontalFlip(bool);
    virtual void setVerticalFlip(bool);
    void doHorizontalFlip(bool);
    void doVerticalFlip(bool);
    void relativeHorizontalFlip();
    void relativeVerticalFlip();

    // Gestures.
    virtual void startMove();
    virtual void finishMove();
    virtual void startResize();
    virtual void finishResize();
    virtual void startAlign();
    virtual void finishAlign();
    virtual void startRotation();
    virtual void finishRotation();
    virtual void startGroup() { startMove(); }
    virtual void finishGroup() { finishMove(); }
    bool isMoving() const { return m_flags & Moving; }
    bool isResizing() const { return m_flags & Resizing; }
    bool isRotating() const { return m_flags & Rotating; }
    virtual bool startCopyWithArray(std::vector<pf::Ref<ZCGraphic>>&);
    virtual bool startDeleteWithSet(pf::MutableSet&);
    virtual bool startDeleteWithSet(pf::MutableSet&, ZCGraphic& /*vertex*/) { return false; }

    // Connections: the vertices of lines attached to the graphic. A vertex adopts ZCAttachedVertex.
    void addConnection(ZCGraphic& vertex);
    void removeConnection(ZCGraphic& vertex);
    const std::vector<pf::Ref<ZCGraphic>>& connections() const { return m_connections; }
    std::size_t connectionCount() const { return m_connections.size(); }
    virtual void sendConnections(pf::Selector);
    pf::Point pointForConnection(ZCGraphic& vertex) const;
    // Where a ray from the centre along the vector leaves the frame; the slope is dy/dx.
    virtual pf::Point findCrossing(float slope, pf::Point vector) const;
    void updateConnection(ZCGraphic& vertex);

    // Delegates: objects adopting ZCGraphicDelegate, retained.
    void addDelegate(pf::Object&);
    void removeDelegate(pf::Object&);
    void postBoundsDidChange();

    // Markers.
    ZCMarkerCollection* markerCollection() const { return m_markerCollection.get(); }
    void setMarkerCollection(ZCMarkerCollection*);
    // Makes an empty collection when the graphic has none.
    void createMarkerCollection();
    virtual void loadMarkerCollection() { }
    void positionMarkerCollection();

    // Hooks, empty here.
    virtual void update() { }
    virtual void saved() { }
    virtual void dropColor(pf::Color&) { }
    virtual void doubleClick(pf::Object* /*event*/) { }
    virtual void editText(pf::Object* /*event*/) { }
    virtual void sizeToNaturalAspectRatio() { }
    virtual void sizeToOriginalSize() { }

    // Resizing by knobs, group components and the grid.
    // Moves the knob to the point; answers the knob now under the mouse (its mirror when the drag
    // crossed the opposite edge), or the knob unchanged when the frame was refused.
    virtual int moveCorner(int knob, pf::Point, bool constrain);
    // Reshapes the frame to width / height = ratio, keeping what lies opposite the knob.
    virtual void constrainCorner(int knob, float ratio);
    // Sets the frame and toggles the flips asked for; false refuses the frame.
    virtual bool setResizeBounds(const pf::Rect&, bool hFlip, bool vFlip);
    // The box the graphic occupies in its group's unrotated frame.
    virtual pf::Rect groupComponentBounds() const;
    // Whether the graphic occupies any place: one that does not (a line without a path, an empty
    // group) takes no part in its group's frame.
    virtual bool hasExtent() const { return true; }
    // The angle the graphic takes when its box in the group becomes the rectangle.
    int computeRotationAngle(const pf::Rect&);
    // Sets frame and angle so that the box in the group becomes the new rectangle.
    virtual void setGroupComponentBounds(const pf::Rect& newBounds, const pf::Rect& oldBounds);
    // Snap to the grid of the current view; without a view nothing happens.
    virtual void sizeToGrid();
    void alignToGrid();
    // Brings a graphic lying wholly outside the visible area of the current view back into it.
    void fitInView();

    // Sorting.
    int compareOriginX(const ZCGraphic&) const;
    int compareOriginY(const ZCGraphic&) const;
    int compareUniqueID(const ZCGraphic&) const;

    // Drawing, into the current graphics context, in canvas coordinates.
    virtual void draw(const pf::Rect& damaged);
    virtual void drawGraphic() { }
    virtual void drawKnobs(const pf::Rect& damaged);
    // Where the eight knob images go, in the drawing order 16, 1, 3, 12, 13, 15, 4, 7; the knob's
    // side is 6 / zoom.
    std::array<pf::Point, 8> knobOrigins() const;
    // The knob picture: crossed for a locked graphic.
    pf::GraphicsContext& knobGState() const;
    virtual void drawMarkersInRect(const pf::Rect& damaged, bool selected);
    void drawMarkers();
    // Each apply or remove that answers true saved the graphics state; the caller restores it.
    bool applyTransformationsInRect(const pf::Rect& r) { return applyTransformationsInRect(r, m_bounds); }
    virtual bool applyTransformationsInRect(const pf::Rect& r, const pf::Rect& graphicBounds);
    bool removeTransformationsInRect(const pf::Rect& r) { return removeTransformationsInRect(r, m_bounds); }
    virtual bool removeTransformationsInRect(const pf::Rect& r, const pf::Rect& graphicBounds);
    void transformRotationInRect(const pf::Rect& r, bool remove)
    {
        transformRotationInRect(r, remove, m_bounds);
    }
    void transformRotationInRect(const pf::Rect& r, bool remove, const pf::Rect& graphicBounds);
    void rotateAbout(pf::Point pivot, bool remove);
    void transformFlipsInRect(const pf::Rect& r);

    // Hit testing.
    virtual bool hit(pf::Point) const;
    // The point taken into the unrotated frame.
    pf::Point pointIntoFrame(pf::Point) const;
    // -1 outside the knob bounds, 0 on no knob, else the knob's code.
    virtual int knobHit(pf::Point, bool selected) const;
    struct Hit {
        int row{ZCHitRow::Nothing};
        int knob{0};
        ZCMarker* marker{nullptr};
    };
    virtual Hit itemAtPoint(pf::Point, bool selected);
    ZCMarker* markerUnderPoint(pf::Point, bool selected) const;
    // Whether the location of the event, taken into the current view, hits the graphic.
    bool eventHits(pf::Object* event) const;

    // Undo support.
    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    void removeInChange(CMExistenceChange&) override;
    void addInChange(CMExistenceChange&) override;
    std::string undoChangeNameForRemove(const CMExistenceChange&) const override;
    std::string redoChangeNameForRemove(const CMExistenceChange&) const override;
    std::string undoChangeNameForAdd(const CMExistenceChange&) const override;
    std::string redoChangeNameForAdd(const CMExistenceChange&) const override;

    // The flag word as archived by the coder: from the lowest bit.
    enum Flag : std::uint32_t {
        Locked = 1u << 0,
        HorizontalFlip = 1u << 1,
        VerticalFlip = 1u << 2,
        Moving = 1u << 3,
        Resizing = 1u << 4,
        Rotating = 1u << 5,
        FirstSetBounds = 1u << 6,
        CalcExtendedBound = 1u << 7,
        Deleted = 1u << 8,
    };
    std::uint32_t flags() const { return m_flags; }

protected:
    // Stores the frame without telling delegates or subclasses; a first frame is the original size.
    void storeBounds(const pf::Rect&);
    void setFlag(Flag flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    // Stores the angle as given and sets the cached sine and cosine, exact for the right angles.
    void takeRotationAngle(int degrees);

private:
    template <class F> void tellDelegates(F message);
    std::string changeName(const ZCGraphic& before, const ZCGraphic& after, bool undo, int line) const;

    std::int32_t m_uniqueID{0};
    pf::Rect m_bounds;
    pf::Rect m_extendedBounds;
    // Beside the extended bounds: a hit test reads both first, for every graphic the point misses.
    std::uint32_t m_flags{FirstSetBounds | CalcExtendedBound};
    pf::Weak<ZCCanvas> m_canvas;
    std::vector<pf::Ref<pf::Object>> m_delegates;
    std::vector<pf::Ref<ZCGraphic>> m_connections;
    pf::Weak<ZCGraphic> m_ownerGroup;
    float m_maxGroupRotationAngle{0};
    int m_rotationAngle{0};
    float m_sin{0};
    float m_cos{1};
    pf::Size m_originalSize;
    pf::Ref<ZCMarkerCollection> m_markerCollection;
};
