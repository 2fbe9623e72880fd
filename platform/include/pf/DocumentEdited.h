#pragma once

namespace pf {

class Window;

// Whether the document a window shows has unsaved changes; the display marks the title of an edited
// window as the desktop does.
bool isDocumentEdited(const Window&);
void setDocumentEdited(Window&, bool flag);

} // namespace pf
