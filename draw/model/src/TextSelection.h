#pragma once

#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCTextThing.h>

// Selects a range of the text a graphic owns. A text not yet being edited in the graphic's view
// first makes the graphic the view's only selection and starts editing it.
inline void selectOwnedText(ZCGraphic& owner, ZCTextThing& text, long start, long end)
{
    ZCCanvasDisplayer* v = owner.view();
    if (!v)
        return;
    if (!text.editingInView(v)) {
        v->clearSelection();
        v->addGraphicToSelection(owner);
        owner.editText(nullptr);
    }
    text.selectText(start, end);
}
