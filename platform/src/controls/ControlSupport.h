#pragma once

#include "NamedMethods.h"

#include <optional>
#include <pf/Forward.h>
#include <pf/Geometry.h>
#include <pf/InterfaceLoader.h>
#include <pf/Selector.h>
#include <string>

namespace pf {
class Image;
class TextField;
enum class TextAlignment : int;
} // namespace pf

namespace pf::detail {

// Drawing shared by the cells: a raised (or pressed) bezel filled with a grey, a one-pixel frame, an
// image centred in a rectangle.
void drawBezel(const Rect&, bool flipped, bool pressed, float fillGray);
void drawBorder(const Rect&);
void drawImageCentred(Image&, const Rect&, bool flipped);

// Text that labels a control: neither editable nor selectable, without bezel or background.
Ref<TextField> label(const Rect&, std::string text, TextAlignment);

// The action named by an interface-file value; none for an empty name.
std::optional<Selector> actionValue(const Object*);
// The image named by an interface-file value, else the picture of that name beside the interface
// file being loaded; null when the name is empty or names neither.
Image* imageValue(const Object*);
// The folder of the interface file being loaded; empty between loads.
std::string& interfaceFolder();

// Attributes that cells and controls take in interface files.
template <class T> void addCellAttributes(Class& c)
{
    addNamedMethod<T>(
        c, "setStringValue:", [](T& t, Object* v) { t.setStringValue(interface::stringValue(v)); });
    addNamedMethod<T>(c, "setTag:", [](T& t, Object* v) { t.setTag(interface::intValue(v)); });
    addNamedMethod<T>(c, "setEnabled:", [](T& t, Object* v) { t.setEnabled(interface::boolValue(v)); });
    addNamedMethod<T>(c, "setContinuous:", [](T& t, Object* v) { t.setContinuous(interface::boolValue(v)); });
    addNamedMethod<T>(c, "setAction:", [](T& t, Object* v) { t.setAction(actionValue(v)); });
    addNamedMethod<T>(c, "setTarget:", [](T& t, Object* target) { t.setTarget(target); });
}

} // namespace pf::detail
