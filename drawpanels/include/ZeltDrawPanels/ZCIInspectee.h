#pragma once

#include <pf/Ref.h>

class CMObjectChange;
class ZCGraphicStyle;
namespace pf {
class Object;
}

// What the rotation inspector asks of anything it turns. A graphic turns by its rotation angle; a line
// end (vertex) moves around the outline of the graphic it is attached to, 0 to 359 degrees mapping to
// outline positions 0 to 359/360, and turns "automatically" when it aims at the graphic's centre.
namespace ZCIRotationInspectee {
// Whether the object is a graphic or a vertex.
bool conforms(const pf::Object&);
// An object change of the object, not yet started. A vertex's is titled "Undo Rotate".
pf::Ref<CMObjectChange> rotationChange(pf::Object&);
// The same, started without a view; the caller ends it.
pf::Ref<CMObjectChange> startRotationChange(pf::Object&);
bool canRotate(const pf::Object&);
int theta(const pf::Object&);
void rotateTo(pf::Object&, int degrees);
bool canAutoRotate(const pf::Object&);
bool isAutoRotating(const pf::Object&);
void autoRotate(pf::Object&);
} // namespace ZCIRotationInspectee

// The style of a line or a symbol graphic (and of the graphics derived from them), null for other
// objects: the inspectors read and set style values through it.
ZCGraphicStyle* ZCIStyleOf(pf::Object&);
