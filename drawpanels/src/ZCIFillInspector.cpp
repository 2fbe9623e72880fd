/*
 * Shows and changes how the selected graphics are filled: not at all, with one colour, or with a
 * graded fill that has two colours and a variation. The table fillMaps ties the user's choice to
 * the style: postChangeForFill indexes it by type and variation, and typeAndVariationFor searches
 * it the other way for inspectObject. endInspection swaps in the views that suit the popup's type.
 * setFillType later reads those views to learn which graded type was shown before, so the views
 * are state as well as display.
 */
#include "GraphicInspectorSupport.h"

#include <ZeltDrawPanels/ZCIFillInspector.h>

using namespace inspectors;

namespace {
// A short alias that keeps the table readable; it marks entries for which the fill centre does not
// matter.
constexpr int Any = ZCIFillInspector::AnyCenter;

} // namespace

// The row is the fill type and the column the variation, which is also the tag of the matrix cell.
// Rows 1 to 3 belong to the matrices returned by matrixForType. Row 2 uses one fill type
// throughout and tells its variations apart by the centre, while rows 1 and 3 do so by the fill
// type. Entries with fill type 0 fill up the unused columns. Moving an entry changes both what a
// cell applies and what is shown for existing graphics.
const std::array<std::array<ZCIFillInspector::FillMap, 9>, 5> ZCIFillInspector::fillMaps{{
    {{{1, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}}},
    {{{12, Any}, {13, Any}, {14, Any}, {11, Any}, {18, Any}, {15, Any}, {10, Any}, {17, Any}, {16, Any}}},
    {{{19, 3}, {19, 7}, {19, 15}, {19, 1}, {19, 5}, {19, 13}, {19, 16}, {19, 4}, {19, 12}}},
    {{{4, Any}, {2, Any}, {6, Any}, {8, Any}, {5, Any}, {3, Any}, {7, Any}, {9, Any}, {0, Any}}},
    {{{1, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}}},
}};

// The first match wins, row by row. Fill type 19 with centre 5 gives type 2, variation 4; fill
// type 14 gives type 1, variation 2, whatever its centre. Fill type 19 with centre 2 is in no
// entry and gives nullopt.
std::optional<std::pair<int, int>> ZCIFillInspector::typeAndVariationFor(int fillType, int fillCenter)
{
    for (int type = 0; type < 5; ++type)
        for (int variation = 0; variation < 9; ++variation) {
            const FillMap& entry = fillMaps[type][variation];
            if (entry.fillType == fillType
                && (entry.fillCenter == AnyCenter || entry.fillCenter == fillCenter)) {
                // A fill type of 0 would match the filler at row 0, column 1, which is not a real
                // variation; the assertion catches that case.
                pf::assertion(entry.fillType != 0, "ZCIFillInspector: a graded fill matched a plain entry");
                return std::pair{type, variation};
            }
        }
    return std::nullopt;
}

pf::Class& ZCIFillInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIFillInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIFillInspector>()); });
        c.addOutlet("fillWell", &ZCIFillInspector::m_fillWell);
        c.addOutlet("fillFromColorWell", &ZCIFillInspector::m_fillFromColorWell);
        c.addOutlet("fillToColorWell", &ZCIFillInspector::m_fillToColorWell);
        c.addOutlet("fillSwapButton", &ZCIFillInspector::m_fillSwapButton);
        // Registered as a method, not an outlet, because the connected object may first have to be
        // replaced. The three gradiant swap views are methods too, as each fills one slot of an
        // array.
        c.addMethod("setFillTypePopup:", &ZCIFillInspector::setFillTypePopup);
        c.addOutlet("concentricMatrix", &ZCIFillInspector::m_concentricMatrix);
        c.addOutlet("linearMatrix", &ZCIFillInspector::m_linearMatrix);
        c.addOutlet("radialMatrix", &ZCIFillInspector::m_radialMatrix);
        c.addOutlet("currentFillSwapView", &ZCIFillInspector::m_currentFillSwapView);
        c.addOutlet("oneFillSwapView", &ZCIFillInspector::m_oneFillSwapView);
        c.addOutlet("twoFillSwapView", &ZCIFillInspector::m_twoFillSwapView);
        c.addOutlet("currentGradiantSwapView", &ZCIFillInspector::m_currentGradiantSwapView);
        c.addMethod("setGradiantSwapView1:", &ZCIFillInspector::setGradiantSwapView1);
        c.addMethod("setGradiantSwapView2:", &ZCIFillInspector::setGradiantSwapView2);
        c.addMethod("setGradiantSwapView3:", &ZCIFillInspector::setGradiantSwapView3);
        c.addMethod("setFillToColor:", &ZCIFillInspector::setFillToColor);
        c.addMethod("swapFillColors:", &ZCIFillInspector::swapFillColors);
        c.addMethod("setFillVariation:", &ZCIFillInspector::setFillVariation);
        c.addMethod("awakeFromNib", &ZCIFillInspector::awakeFromNib);
        c.addMethod("setFillFromColor:", &ZCIFillInspector::setFillFromColor);
        c.addMethod("setFillType:", &ZCIFillInspector::setFillType);
        return c;
    }();
    return defined;
}

void ZCIFillInspector::setGradiantSwapView1(pf::Object* o)
{
    pf::setOutlet(m_gradiantSwapViews[0], o);
}
void ZCIFillInspector::setGradiantSwapView2(pf::Object* o)
{
    pf::setOutlet(m_gradiantSwapViews[1], o);
}
void ZCIFillInspector::setGradiantSwapView3(pf::Object* o)
{
    pf::setOutlet(m_gradiantSwapViews[2], o);
}

// Callers must test the result, since plain types and a negative tag have no matrix.
ZITriRadio* ZCIFillInspector::matrixForType(int type) const
{
    switch (type) {
    case 1:
        return m_radialMatrix.get();
    case 2:
        return m_concentricMatrix.get();
    case 3:
        return m_linearMatrix.get();
    default:
        return nullptr;
    }
}

namespace {
// The tag of a matrix's first cell (row 0, column 0).
int firstTag(pf::Matrix* matrix)
{
    pf::Cell* cell = matrix ? matrix->cellAtRow(0, 0) : nullptr;
    // With no matrix or no first cell the answer is 0, which is itself a valid variation.
    return cell ? cell->tag() : 0;
}

// Puts the view in place of the current one when it is not already shown.
void swapTo(pf::Ref<pf::View>& current, pf::View* view)
{
    // Without a current view there is no place on the page to swap into, so nothing happens.
    if (!view || !current || current.get() == view)
        return;
    // The reference moves only when the swap succeeded, so it keeps naming the view that is really
    // on the page. setFillType depends on that.
    if (swapInView(*current, *view))
        current = pf::Ref<pf::View>(view);
}
} // namespace

void ZCIFillInspector::updateGradiantMatrix(int type)
{
    if (type >= RadialFill && type <= LinearFill) {
        // The three views are stored in type order, so the distance from RadialFill is the index:
        // RadialFill takes slot 0 and LinearFill slot 2.
        swapTo(m_currentGradiantSwapView, m_gradiantSwapViews[type - RadialFill].get());
        swapTo(m_currentFillSwapView, m_twoFillSwapView.get());
    } else {
        // The graded view is left as it was. Once m_oneFillSwapView is shown, setFillType no
        // longer takes it for the previous type.
        swapTo(m_currentFillSwapView, m_oneFillSwapView.get());
    }
    if (pf::View* page = view())
        page->setNeedsDisplay(true);
}

// Accepts either the project's own list or a plain popup button, which is replaced by a list made
// from it. An object of another kind leaves the member unchanged.
void ZCIFillInspector::setFillTypePopup(pf::Object* o)
{
    if (auto* list = dynamic_cast<ZITriPopUpList*>(o))
        m_fillTypePopup = pf::Ref<ZITriPopUpList>(list);
    else if (auto* button = dynamic_cast<pf::PopUpButton*>(o))
        m_fillTypePopup = ZITriPopUpList::replacing(*button);
}

void ZCIFillInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    // The popup may have been created by setFillTypePopup, so its target and action are set in
    // code here.
    if (m_fillTypePopup) {
        m_fillTypePopup->setTarget(this);
        m_fillTypePopup->setAction(pf::Selector("setFillType:"));
    }
    for (pf::Control* c : std::initializer_list<pf::Control*>{m_fillWell.get(), m_fillFromColorWell.get(),
             m_fillToColorWell.get(), m_fillTypePopup.get(), m_concentricMatrix.get(), m_linearMatrix.get(),
             m_radialMatrix.get()})
        addTriControl(c);
}

// Objects without a style are filtered out at this point, so they never reach inspectedObjects.
pf::Object* ZCIFillInspector::inspectableObject(pf::Object& object)
{
    return ZCIStyleOf(object) ? &object : nullptr;
}

void ZCIFillInspector::inspectObject(pf::Object& object)
{
    ZCGraphicStyle* style = ZCIStyleOf(object);
    if (!style)
        return;
    bool enabled = !isLocked(object);
    // Each object takes one of three paths: unfilled, graded or plain. An unfilled style enables
    // the fill well but gives it no colour.
    if (!style->isFilled()) {
        if (m_fillWell)
            m_fillWell->setEnabled(enabled);
        if (m_fillTypePopup)
            m_fillTypePopup->setEnabled(enabled, NoFill);
        return;
    }
    auto* graded = dynamic_cast<ZCGradedSymbolStyle*>(style);
    // A style that can be graded but has no fill object at the moment falls through to the plain
    // case below.
    if (ZCGradedFill* fill = graded ? graded->fill() : nullptr) {
        if (m_fillFromColorWell) {
            m_fillFromColorWell->setEnabled(enabled);
            m_fillFromColorWell->setColor(style->fillColor());
        }
        if (m_fillToColorWell) {
            m_fillToColorWell->setEnabled(enabled);
            m_fillToColorWell->setColor(graded->endFillColor());
        }
        if (m_fillSwapButton)
            m_fillSwapButton->setEnabled(enabled);
        // The class of the fill decides the type. ColorFill serves here as the mark for an unknown
        // class, which the assertion then reports.
        int type = dynamic_cast<ZCGFRectangle*>(fill) ? LinearFill
            : dynamic_cast<ZCGFConcentric*>(fill)     ? ConcentricFill
            : dynamic_cast<ZCGFArc*>(fill)            ? RadialFill
                                                      : ColorFill;
        pf::assertion(type != ColorFill, "ZCIFillInspector: unknown graded fill");
        if (m_fillTypePopup)
            m_fillTypePopup->setEnabled(enabled, type);
        if (ZITriRadio* matrix = matrixForType(type)) {
            matrix->setEnabled(true);
            // Without a table entry the matrix keeps its selection instead of showing a wrong
            // variation.
            if (auto shown = typeAndVariationFor(fill->fillType(), fill->fillCenter()))
                matrix->selectCellWithTag(shown->second);
        }
        return;
    }
    if (m_fillWell) {
        m_fillWell->setEnabled(enabled);
        m_fillWell->setColor(style->fillColor());
    }
    if (m_fillTypePopup)
        m_fillTypePopup->setEnabled(enabled, ColorFill);
}

void ZCIFillInspector::inspect()
{
    // With nothing selected the popup is disabled and given ColorFill; endInspection still runs
    // its view update from the popup's item.
    if (inspectedObjects().empty()) {
        if (m_fillTypePopup)
            m_fillTypePopup->setEnabled(false, ColorFill);
        return;
    }
    ZCICanvasInspector::inspect();
}

void ZCIFillInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    if (!m_fillTypePopup)
        return;
    // Read after the base class has finished, because the popup's item decides which views are
    // shown. With no selected item the page falls back to the single-colour view.
    pf::MenuItem* selected = m_fillTypePopup->selectedItem();
    updateGradiantMatrix(selected ? selected->tag() : ColorFill);
    if (inspectedObjects().empty())
        return;
    // Lines take no graded fill.
    bool graded = std::any_of(inspectedObjects().begin(), inspectedObjects().end(),
        [](const pf::Ref<pf::Object>& o) { return !dynamic_cast<ZCLineGraphic*>(o.get()); });
    for (const pf::Ref<pf::MenuItem>& item : m_fillTypePopup->itemArray())
        if (item->tag() >= RadialFill && item->tag() <= LinearFill)
            item->setEnabled(graded);
}

void ZCIFillInspector::endEditingFor(pf::Object* sender)
{
    ZCICanvasInspector::endEditingFor(sender);
    // All three wells are deactivated, whichever control the editing ended for.
    for (ZITriColorWell* well : {m_fillWell.get(), m_fillFromColorWell.get(), m_fillToColorWell.get()})
        if (well)
            well->deactivate();
}

// The style's fill colour serves both as the single colour and as the first colour of a graded
// fill, so graded and plain styles are treated alike. Locked graphics are left out by
// inspectedGraphics(true).
void ZCIFillInspector::setFillFromColor(pf::Object* sender)
{
    pf::Color* color = wellColor(sender);
    if (!color || inspectedObjects().empty())
        return;
    changeStyles(*this, inspectedGraphics(true),
        [color](ZCGraphic&, ZCGraphicStyle& style) { style.setFillColor(*color); });
}

void ZCIFillInspector::setFillToColor(pf::Object* sender)
{
    pf::Color* color = wellColor(sender);
    if (!color || inspectedObjects().empty())
        return;
    changeStyles(*this, inspectedGraphics(true), [color](ZCGraphic&, ZCGraphicStyle& style) {
        // Only a graded style has an end colour; other styles in the selection are left unchanged.
        if (auto* graded = dynamic_cast<ZCGradedSymbolStyle*>(&style))
            graded->setEndFillColor(*color);
    });
}

void ZCIFillInspector::swapFillColors(pf::Object*)
{
    if (inspectedObjects().empty())
        return;
    changeStyles(*this, inspectedGraphics(true), [](ZCGraphic&, ZCGraphicStyle& style) {
        if (auto* graded = dynamic_cast<ZCGradedSymbolStyle*>(&style))
            graded->swapFillColors();
    });
}

void ZCIFillInspector::setFillType(pf::Object* sender)
{
    auto* popup = dynamic_cast<pf::PopUpButton*>(sender);
    pf::MenuItem* item = popup ? popup->selectedItem() : nullptr;
    // Negative tags mark items that are not a fill type, such as "Multiple", and must not start a
    // change.
    if (!item || item->tag() < 0)
        return;
    int type = item->tag();
    // The variation carries over from the graded type shown before, if any.
    int previous = ColorFill;
    // The popup already holds the new choice at this point, so the earlier type is worked out from
    // the views still on the page. Slot 2 of the swap views, for example, means LinearFill.
    if (m_currentFillSwapView && m_currentFillSwapView == m_twoFillSwapView)
        for (int i = 0; i < 3; ++i)
            if (m_gradiantSwapViews[i] && m_gradiantSwapViews[i] == m_currentGradiantSwapView)
                previous = RadialFill + i;
    int variation = 0;
    if (previous == RadialFill || previous == ConcentricFill) {
        ZITriRadio* shown = matrixForType(previous);
        // Radial and concentric share variation numbers, so variation 4 of one becomes variation 4
        // of the other. With no selected cell the value is -1, which postChangeForFill turns away.
        variation = shown && shown->selectedCell() ? shown->selectedTag() : -1;
        // The linear matrix may lack a cell with the carried tag; its first cell is used then.
        if (type == LinearFill && !(m_linearMatrix && m_linearMatrix->cellWithTag(variation)))
            variation = firstTag(m_linearMatrix.get());
    } else if (previous == LinearFill) {
        variation = m_linearMatrix && m_linearMatrix->selectedCell() ? m_linearMatrix->selectedTag() : -1;
    } else {
        // Coming from a plain fill there is nothing to carry over, so a graded type starts with
        // the first cell of its own matrix.
        variation = type >= RadialFill && type <= LinearFill ? firstTag(matrixForType(type)) : 0;
    }
    postChangeForFill(type, variation);
}

void ZCIFillInspector::setFillVariation(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    pf::MenuItem* item = m_fillTypePopup ? m_fillTypePopup->selectedItem() : nullptr;
    // The selected cell is tested first because a tag is only meaningful when a cell is chosen.
    if (!matrix || !item || !matrix->selectedCell())
        return;
    postChangeForFill(item->tag(), matrix->selectedTag());
}

void ZCIFillInspector::postChangeForFill(int type, int variation)
{
    // Only the table's types and variations are applied: the "Multiple" item (-2) and a mixed
    // variation matrix never index it.
    if (type < ColorFill || type > NoFill || variation < 0 || variation > 8)
        return;
    // Lines take part only in ColorFill and NoFill; for a graded type they are dropped before the
    // change starts.
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (!dynamic_cast<ZCLineGraphic*>(g.get()) || type == ColorFill || type == NoFill)
            graphics.push_back(g);
    // Type 2 with variation 4 gives fill type 19 and centre 5, so both are set below. Type 1 with
    // variation 2 gives fill type 14 and AnyCenter, and the centre is left alone. The range test
    // above is what keeps this lookup inside the table.
    FillMap entry = fillMaps[type][variation];
    changeStyles(*this, graphics, [type, entry](ZCGraphic& g, ZCGraphicStyle& style) {
        if (type == NoFill) {
            // Only the filled flag is cleared, so the colours and any graded fill are not touched
            // here.
            style.setFilled(false);
            return;
        }
        style.setFilled(true);
        // A line gets as far as being filled and stops before the graded operations, even if its
        // style would accept them.
        if (dynamic_cast<ZCLineGraphic*>(&g))
            return;
        // A style without graded fill operations takes a graded type as a plain fill.
        if (auto* graded = dynamic_cast<ZCGradedSymbolStyle*>(&style)) {
            graded->setNewFillType(entry.fillType);
            if (entry.fillCenter != AnyCenter)
                graded->setFillCenter(entry.fillCenter);
        }
    });
}
