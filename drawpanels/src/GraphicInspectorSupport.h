/*
 * Gathers the headers the graphic inspectors need and gives them three small helpers. The central
 * one, changeStyles, runs a caller's edit over a list of graphics inside one ZCGraphicEdit,
 * reaching each style through ZCIStyleOf. The other two answer questions about an object or a
 * sender by a dynamic cast.
 */
#pragma once

#include <ZeltBase/ViewAdditions.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGradedFill.h>
#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltDrawPanels/ZCIInspectee.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <algorithm>
#include <cmath>
#include <editledger/CMObjectChange.h>
#include <pf/Assertion.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/InterfaceLoader.h>
#include <pf/Matrix.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>

// What the graphic inspectors share.
namespace inspectors {
// An object that is not a ZCGraphic counts as unlocked.
inline bool isLocked(const pf::Object& object)
{
    auto* g = dynamic_cast<const ZCGraphic*>(&object);
    return g && g->isLocked();
}

// One edit of the graphics, one object change on the style of each.
template <class Edit>
void changeStyles(ZCICanvasInspector& inspector, const std::vector<pf::Ref<ZCGraphic>>& graphics, Edit edit)
{
    // Asked before the edit is started, so a refusal leaves no edit open.
    if (!inspector.canChange())
        return;
    ZCGraphicEdit change = inspector.startChangeForObjects(graphics);
    // Graphics without a style are passed over: of three graphics with one lacking a style, two
    // are recorded, still in one edit. The loop makes no lock test of its own.
    for (const pf::Ref<ZCGraphic>& g : graphics)
        if (ZCGraphicStyle* style = ZCIStyleOf(*g))
            change.record(*style, [&] { edit(*g, *style); });
    change.end();
}

// Null when the sender is null or no colour well. The pointer is borrowed from the well, so take a
// reference to keep the colour.
inline pf::Color* wellColor(pf::Object* sender)
{
    auto* well = dynamic_cast<pf::ColorWell*>(sender);
    return well ? &well->color() : nullptr;
}
} // namespace inspectors
