#pragma once

#include <pf/Forward.h>
#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <pf/Selector.h>

namespace pf {
class View;
class Window;
} // namespace pf

// Small conveniences offered to hosts.

// Performs the named method with up to two objects when the receiver answers it; otherwise nothing.
void performSelectorIfPossible(
    pf::Object& receiver, pf::Selector, pf::Object* argument1 = nullptr, pf::Object* argument2 = nullptr);

// Gives the rectangle the size and centres it on the main screen, keeping a band of 78 points free at
// the right and at the bottom.
void getCenteredRect(pf::Rect& rect, pf::Size size);
// A new closable, miniaturizable, resizable window (buffered, deferred, kept when closed) whose
// content view and first responder is the view, which follows the window's width and height.
pf::Ref<pf::Window> createWindowFor(pf::View& view, const pf::Rect& contentRect);
