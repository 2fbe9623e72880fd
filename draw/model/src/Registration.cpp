#include <ZeltBase/Registration.h>
#include <ZeltDraw/Registration.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCMGraphicMultipleChange.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasSimilarObject.h>
#include <ZeltDraw/ZCConnection.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCDrawCell.h>
#include <ZeltDraw/ZCGradedFill.h>
#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicCursor.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCImage.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCLinePath.h>
#include <ZeltDraw/ZCMarker.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCText.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCTextThing.h>
#include <ZeltDraw/ZCVertex.h>
#include <pf/Bundle.h>

namespace {
// The library's bundle is found by this function's address: no program can hold a copy of it.
void bundleAnchor()
{
}
} // namespace

void registerZeltDrawModelClasses()
{
    static const bool registered = [] {
        pf::Bundle::registerLibrary(&bundleAnchor);
        registerZeltBaseClasses();
        ZCGraphic::classObject();
        ZCGraphicStyle::classObject();
        ZCCanvas::classObject();
        ZCGrid::classObject();
        ZCGraphicsList::classObject();
        ZCGraphicCursor::classObject();
        ZCDisplayData::classObject();
        ZCCanvasViewData::classObject();
        ZCCanvasViewDefaults::classObject();
        ZCMarker::classObject();
        ZCMarkerCollection::classObject();
        ZCCanvasSimilarObject::classObject();
        ZCCMGraphicMultipleChange::classObject();
        ZCDefaultShapeMultipleChange::classObject();
        ZCEditingChange::classObject();
        ZCLineStyle::classObject();
        ZCLine::classObject();
        ZCStraightLine::classObject();
        ZCCurvedLine::classObject();
        ZCOrthogonalLine::classObject();
        ZCConnection::classObject();
        SHShape::classObject();
        SHShapeManager::classObject();
        ZCSymbolStyle::classObject();
        ZCSymbolGraphic::classObject();
        ZCGradedSymbolStyle::classObject();
        ZCImage::classObject();
        ZCGradedFill::classObject();
        ZCGFArc::classObject();
        ZCGFConcentric::classObject();
        ZCGFRectangle::classObject();
        ZCTextThing::classObject();
        ZCDrawCell::classObject();
        ZCText::classObject();
        // The concrete graphic classes register their type names here, in this order: line,
        // labelled line, text, vertex, symbol, group, free text, graded symbol.
        ZCGraphic::registerClass(ZCLineGraphic::classObject(), "primitive line");
        ZCGraphic::registerClass(ZCLabeledLineGraphic::classObject(), "line");
        ZCGraphic::registerClass(ZCTextGraphic::classObject(), "graphic");
        ZCGraphic::registerClass(ZCVertex::classObject(), "vertex");
        ZCGraphic::registerClass(ZCSymbolGraphic::classObject(), "symbol");
        ZCGraphic::registerClass(ZCGroup::classObject(), "group");
        ZCGraphic::registerClass(ZCFlexTextGraphic::classObject(), "free text");
        ZCGraphic::registerClass(ZCGradedSymbolGraphic::classObject(), "graded symbol");
        // A symbol read finds its shape by name: every built-in shape is known before any document
        // is read, however it is opened (at launch, before any canvas view exists, as well).
        SHShapeManager::instance().instantiateAllKnownShapes();
        return true;
    }();
    (void)registered;
}
