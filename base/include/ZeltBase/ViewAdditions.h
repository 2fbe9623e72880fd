#pragma once

namespace pf {
class View;
class Window;
} // namespace pf

// Temporary drawing over a view. Turning it on lets the view finish any pending display and has the
// window keep a copy of what lies under the view's visible part, so that what is drawn next can be
// wiped; turning it off wipes it and forgets the copy. Answer null turning it on, else the window.
pf::Window* setInstanceDrawing(pf::View&, bool flag);
// Wipes the temporary drawing and keeps the copy for the next round; answers the window.
pf::Window* newInstanceDrawing(pf::View&);
// The old name of newInstanceDrawing; logs the new one.
pf::Window* newInstance(pf::View&);

// Puts `replacement` where the view is in its superview, with the view's frame and autoresizing
// mask, resizing its own subviews from then on. False, changing nothing, for the view itself.
bool swapInView(pf::View& view, pf::View& replacement);
