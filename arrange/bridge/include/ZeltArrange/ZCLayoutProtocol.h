#pragma once

#include <pf/Geometry.h>

class ZCCanvas;
class ZCGraphic;

// What a canvas graphic answers so that a clean-up can treat it as a node or an edge of an engine
// digraph. Every graphic answers through the functions of namespace ZCL below; a graphic class of a
// host application adopts this interface to change how it is laid out, overriding any of the
// messages. The defaults answer what the graphic's own class answers when it does not adopt it:
// an ordinary graphic is a node, a line an edge through its bends, a line's bend a node.
class ZCLGraphicProtocol {
public:
    // The rectangle the engine node takes.
    virtual pf::Rect layoutBounds() const;
    virtual void setLayoutBounds(const pf::Rect&);
    // Moves the graphic so that its rectangle's origin is at the point.
    virtual void layoutMoveTo(pf::Point);
    virtual bool isNode() const;
    virtual bool isEdge() const;
    // For an edge: the graphic at its start, and the number of engine edges it becomes.
    virtual ZCGraphic* fromGraphic() const;
    virtual int segmentCount() const;
    // For an edge: the graphic at the end of the segment (0 is the first).
    virtual ZCGraphic* toGraphicForSegment(int segment) const;
    // For the hierarchical style: the node may be drawn inverted.
    virtual bool isInvertible() const;

protected:
    ~ZCLGraphicProtocol() = default;

private:
    const ZCGraphic& graphic() const;
};

// What a canvas answers to hold a finished layout; a canvas class may adopt it to grow otherwise.
class ZCVOrovezProtocol {
public:
    // Makes the canvas at least big enough for a layout of that size; page counts never shrink.
    virtual void sizeToFitLayout(pf::Size);

protected:
    ~ZCVOrovezProtocol() = default;
};

namespace ZCL {

pf::Rect layoutBounds(const ZCGraphic&);
void setLayoutBounds(ZCGraphic&, const pf::Rect&);
void layoutMoveTo(ZCGraphic&, pf::Point);
bool isNode(const ZCGraphic&);
bool isEdge(const ZCGraphic&);
ZCGraphic* fromGraphic(const ZCGraphic&);
int segmentCount(const ZCGraphic&);
ZCGraphic* toGraphicForSegment(const ZCGraphic&, int segment);
bool isInvertible(const ZCGraphic&);
void sizeToFitLayout(ZCCanvas&, pf::Size);

// A float or double as an int: truncated toward zero, saturated at the int limits, NaN as 0.
int saturatingInt(double);

} // namespace ZCL
