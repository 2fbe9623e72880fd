#pragma once

#include <pf/Forward.h>
#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <pf/Selector.h>
#include <string>
#include <string_view>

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

namespace pf {
class Array;
class Text;
} // namespace pf

// Text conveniences. Positions are characters; a text without a selection reads as a caret at its
// end. Each change holds the window's flushing back and flushes once it is done.

// White and editable.
void makeEditable(pf::Text&);
// Empty, light gray and not editable.
void makeUneditable(pf::Text&);
// Inserts the string after the selection, which stays in the text.
void addAfterSel(pf::Text&, std::string_view utf8);
// Replaces the selection, then selects from the old start plus `first` to the old start plus `second`.
void replaceSelAndSelectRange(pf::Text&, std::string_view utf8, long first, long second);
// Replaces the selection and selects what was inserted.
void replaceSelAndSelect(pf::Text&, std::string_view utf8);
long selectionLength(const pf::Text&);
// Inserts the string after the last character.
void appendText(pf::Text&, std::string_view utf8);
// Sends the sender "queryForSelection:" with the text.
void querySenderForSelection(pf::Text&, pf::Object& sender);
// The whole text as RTF.
std::string writeRichString(const pf::Text&);
// Replaces the whole text with the RTF; an empty buffer empties the text.
void readRichBuffer(pf::Text&, std::string_view rtf);

// Array conveniences. Neighbours are those of the first element equal to the object.
pf::Object* firstObject(const pf::Array&);
pf::Object* objectAfter(const pf::Array&, const pf::Object&);
pf::Object* objectBefore(const pf::Array&, const pf::Object&);
// Performs the named method, in order, on every element that answers it.
void makeObjectsPerformIfPossible(
    const pf::Array&, pf::Selector, pf::Object* argument1 = nullptr, pf::Object* argument2 = nullptr);
// The same on every element, without asking.
void makeObjectsPerform(const pf::Array&, pf::Selector, pf::Object* argument1, pf::Object* argument2);
// Equal counts, and every element a kind of the class of the other's element at its index.
bool containsSameClasses(const pf::Array&, const pf::Array& other);
