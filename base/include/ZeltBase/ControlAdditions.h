#pragma once

namespace pf {
class Box;
class Matrix;
class MenuItem;
class PopUpButton;
} // namespace pf

// Pop-up lists addressed by their items' tags: the first item with the tag, in item order; -1 or
// null when none has it. Selecting a tag no item has changes nothing.
int indexOfItemWithTag(const pf::PopUpButton&, int tag);
pf::MenuItem* itemWithTag(const pf::PopUpButton&, int tag);
void selectItemWithTag(pf::PopUpButton&, int tag);

// Keeps the box's controls out of the keyboard loop: every control among the subviews of its content
// view refuses to become first responder, except text fields; boxes among them do the same in turn.
void refuseFirst(pf::Box&);

// Sizes a matrix of image cells whose first cell reports no size: the cells take the image's size.
// Otherwise the control's own sizing. Logs once per process which of the two it did. An empty
// matrix is left alone.
void sizeToFitToWorkAroundOrrinBug(pf::Matrix&);
