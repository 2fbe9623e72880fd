/*
 * Shows the style, geometry and shape of the graphics selected on a canvas in panel controls, and
 * turns the user's actions on those controls into recorded changes. The six inspectors register
 * their outlets and actions by selector name, hand their tri-state controls to the base class when
 * the nib wakes, and fill them from one object at a time in inspectObject. An action method reads
 * its control and, when canChange allows it, edits the inspected graphics inside one multiple
 * change, with object changes for single graphics or styles nested in it. The thickness slider
 * differs: its multiple change stays open for a whole drag.
 */
#include <ZeltDraw/ZCCMGraphicMultipleChange.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGradedFill.h>
#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/ZCIGraphicInspectors.h>
#include <ZeltDrawPanels/ZCIInspectee.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <ZeltBase/ViewAdditions.h>
#include <algorithm>
#include <cmath>
#include <editledger/CMObjectChange.h>
#include <pf/Class.h>
#include <pf/Assertion.h>
#include <pf/Bundle.h>
#include <pf/Color.h>
#include <pf/Matrix.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>

namespace {
// Turns whatever the nib connects into a typed reference. An object of another class gives an
// empty reference rather than a wrong cast, so a bad connection looks the same as a missing one,
// and the inspectors test their members for null before calling on them.
template <class T> pf::Ref<T> outlet(pf::Object* object)
{
    return pf::Ref<T>(dynamic_cast<T*>(object));
}

// An object that is not a graphic counts as unlocked.
bool isLocked(const pf::Object& object)
{
    auto* g = dynamic_cast<const ZCGraphic*>(&object);
    return g && g->isLocked();
}

// One multiple change over the graphics, one object change on the style of each.
template <class Edit>
void changeStyles(ZCICanvasInspector& inspector, const std::vector<pf::Ref<ZCGraphic>>& graphics, Edit edit)
{
    // Tested before anything is opened, so a refused edit leaves no started change behind.
    if (!inspector.canChange())
        return;
    // The multiple change must start before the object changes and end after them, so that the
    // edits on all the graphics belong to a single change. A graphic without a style is skipped
    // and gets no object change.
    pf::Ref<ZCCMGraphicMultipleChange> change = inspector.startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics)
        if (ZCGraphicStyle* style = ZCIStyleOf(*g)) {
            // The object change is opened on the style, not on the graphic, because the style is
            // what the edit modifies. The edit has to fall between this start and the endChange
            // below it. The graphic is passed along only so that an edit can tell lines from
            // symbols.
            pf::Ref<CMObjectChange> part = inspector.startChangeFor(*style);
            edit(*g, *style);
            part->endChange();
        }
    change->endChange();
}

// Null when the sender is no colour well, which the callers take as a reason to do nothing.
// Otherwise the pointer refers to the object that the well's color() returns by reference, so it
// is meant for use during the action and not for keeping.
pf::Color* wellColor(pf::Object* sender)
{
    auto* well = dynamic_cast<pf::ColorWell*>(sender);
    return well ? &well->color() : nullptr;
}
} // namespace

// Defines a one-line setter that the nib loader reaches through the selector registered in
// classObject. Connecting an object of the wrong type empties the member, even if it was set
// before.
#define ZCI_OUTLET(Class, Name, Member, Type)                                                                    \
    void Class::Name(pf::Object* o) { Member = outlet<Type>(o); }

// ZCIFillInspector

namespace {
constexpr int Any = ZCIFillInspector::AnyCenter;

} // namespace

// The row is the tag of the fill type popup: 0 plain, 1 radial, 2 concentric, 3 linear, 4 no fill.
// The column is the tag of the cell picked in that type's variation matrix. Row 2 uses the single
// fill type 19 and tells its variations apart by centre, so type 2 with variation 1 gives fill
// type 19 and centre 7. The other rows leave the centre open. A fill type of 0 fills the places
// that have no variation, such as the ninth place of the linear row.
const std::array<std::array<ZCIFillInspector::FillMap, 9>, 5> ZCIFillInspector::fillMaps{{
    {{{1, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}}},
    {{{12, Any}, {13, Any}, {14, Any}, {11, Any}, {18, Any}, {15, Any}, {10, Any}, {17, Any}, {16, Any}}},
    {{{19, 3}, {19, 7}, {19, 15}, {19, 1}, {19, 5}, {19, 13}, {19, 16}, {19, 4}, {19, 12}}},
    {{{4, Any}, {2, Any}, {6, Any}, {8, Any}, {5, Any}, {3, Any}, {7, Any}, {9, Any}, {0, Any}}},
    {{{1, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}}},
}};

// The reverse of the table lookup in postChangeForFill: from a graphic's fill to the popup tag and
// matrix tag that describe it. The first match in row order wins. Fill type 14 with any centre
// gives type 1, variation 2; fill type 19 with centre 5 gives type 2, variation 4; fill type 19
// with centre 2 matches nothing and gives an empty result.
std::optional<std::pair<int, int>> ZCIFillInspector::typeAndVariationFor(int fillType, int fillCenter)
{
    for (int type = 0; type < 5; ++type)
        for (int variation = 0; variation < 9; ++variation) {
            const FillMap& entry = fillMaps[type][variation];
            if (entry.fillType == fillType && (entry.fillCenter == AnyCenter || entry.fillCenter == fillCenter)) {
                // Filler entries carry fill type 0 and accept any centre, so a fill of type 0
                // would match the first of them. The assertion reports that instead of letting it
                // pass as a variation.
                pf::assertion(entry.fillType != 0, "ZCIFillInspector: a graded fill matched a plain entry");
                return std::pair{type, variation};
            }
        }
    return std::nullopt;
}

// Registers the class with the pf runtime on the first call; the static local makes later calls
// return the same object without registering again. Asking for the superclass object in the
// definition registers the superclass first. The selector strings are the names by which the nib
// and the controls reach these methods, so a renamed method must keep its string.
pf::Class& ZCIFillInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIFillInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIFillInspector>()); });
        c.addMethod("setFillWell:", &ZCIFillInspector::setFillWell);
        c.addMethod("setFillFromColorWell:", &ZCIFillInspector::setFillFromColorWell);
        c.addMethod("setFillToColorWell:", &ZCIFillInspector::setFillToColorWell);
        c.addMethod("setFillSwapButton:", &ZCIFillInspector::setFillSwapButton);
        c.addMethod("setFillTypePopup:", &ZCIFillInspector::setFillTypePopup);
        c.addMethod("setConcentricMatrix:", &ZCIFillInspector::setConcentricMatrix);
        c.addMethod("setLinearMatrix:", &ZCIFillInspector::setLinearMatrix);
        c.addMethod("setRadialMatrix:", &ZCIFillInspector::setRadialMatrix);
        c.addMethod("setCurrentFillSwapView:", &ZCIFillInspector::setCurrentFillSwapView);
        c.addMethod("setOneFillSwapView:", &ZCIFillInspector::setOneFillSwapView);
        c.addMethod("setTwoFillSwapView:", &ZCIFillInspector::setTwoFillSwapView);
        c.addMethod("setCurrentGradiantSwapView:", &ZCIFillInspector::setCurrentGradiantSwapView);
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

const pf::Class& ZCIFillInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIFillInspector, setFillWell, m_fillWell, ZITriColorWell)
ZCI_OUTLET(ZCIFillInspector, setFillFromColorWell, m_fillFromColorWell, ZITriColorWell)
ZCI_OUTLET(ZCIFillInspector, setFillToColorWell, m_fillToColorWell, ZITriColorWell)
ZCI_OUTLET(ZCIFillInspector, setFillSwapButton, m_fillSwapButton, pf::Button)
ZCI_OUTLET(ZCIFillInspector, setConcentricMatrix, m_concentricMatrix, ZITriRadio)
ZCI_OUTLET(ZCIFillInspector, setLinearMatrix, m_linearMatrix, ZITriRadio)
ZCI_OUTLET(ZCIFillInspector, setRadialMatrix, m_radialMatrix, ZITriRadio)
ZCI_OUTLET(ZCIFillInspector, setCurrentFillSwapView, m_currentFillSwapView, pf::View)
ZCI_OUTLET(ZCIFillInspector, setOneFillSwapView, m_oneFillSwapView, pf::View)
ZCI_OUTLET(ZCIFillInspector, setTwoFillSwapView, m_twoFillSwapView, pf::View)
ZCI_OUTLET(ZCIFillInspector, setCurrentGradiantSwapView, m_currentGradiantSwapView, pf::View)
ZCI_OUTLET(ZCIFillInspector, setGradiantSwapView1, m_gradiantSwapViews[0], pf::View)
ZCI_OUTLET(ZCIFillInspector, setGradiantSwapView2, m_gradiantSwapViews[1], pf::View)
ZCI_OUTLET(ZCIFillInspector, setGradiantSwapView3, m_gradiantSwapViews[2], pf::View)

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
    // Without a matrix or a cell the answer is 0, which is also a valid variation, so callers get
    // a usable column in either case.
    pf::Cell* cell = matrix ? matrix->cellAtRow(0, 0) : nullptr;
    return cell ? cell->tag() : 0;
}

// Puts the view in place of the current one when it is not already shown.
void swapTo(pf::Ref<pf::View>& current, pf::View* view)
{
    // With no current view there is no place to put the new one, and swapping a view for itself
    // would be pointless.
    if (!view || !current || current.get() == view)
        return;
    // The current view is replaced in the member only when the swap reports success, so the member
    // goes on naming the view that is really on the panel. setFillType depends on this when it
    // works out the previous type.
    if (swapInView(*current, *view))
        current = pf::Ref<pf::View>(view);
}
} // namespace

// Chooses the part of the panel that fits a fill type. Types 1 to 3 show the page with two colour
// wells and, inside it, the matrix view of that type; type 2 takes index 1 of the matrix views.
// Every other tag, including 0, 4 and the -2 of the "Multiple" item, shows the page with one well
// and leaves the matrix view as it was.
void ZCIFillInspector::updateGradiantMatrix(int type)
{
    if (type >= 1 && type <= 3) {
        swapTo(m_currentGradiantSwapView, m_gradiantSwapViews[type - 1].get());
        swapTo(m_currentFillSwapView, m_twoFillSwapView.get());
    } else {
        swapTo(m_currentFillSwapView, m_oneFillSwapView.get());
    }
    if (pf::View* page = view())
        page->setNeedsDisplay(true);
}

// Accepts the popup in two forms: a tri-state list is used directly, while an ordinary popup
// button is exchanged for a tri-state list made from it. Unlike the macro setters, an object of
// another kind leaves the member unchanged. The order of the tests matters if the list is itself a
// popup button, because it must not be replaced again.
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
    // The popup may be a replacement made in setFillTypePopup, so its target and action are set in
    // code and do not rest on the nib. The selector is the one registered for setFillType.
    if (m_fillTypePopup) {
        m_fillTypePopup->setTarget(this);
        m_fillTypePopup->setAction(pf::Selector("setFillType:"));
    }
    for (pf::Control* c : std::initializer_list<pf::Control*>{m_fillWell.get(), m_fillFromColorWell.get(),
             m_fillToColorWell.get(), m_fillTypePopup.get(), m_concentricMatrix.get(), m_linearMatrix.get(),
             m_radialMatrix.get()})
        addTriControl(c);
}

pf::Object* ZCIFillInspector::inspectableObject(pf::Object& object)
{
    return ZCIStyleOf(object) ? &object : nullptr;
}

// Loads the controls from one object in three cases. An unfilled style sets the popup to tag 4 and
// gives the well no colour. A graded fill sets both end colours, the type and the variation. A
// plain fill sets the single well and tag 0. A locked graphic still shows its values, but passes
// false as the enabled state of the wells and the popup.
void ZCIFillInspector::inspectObject(pf::Object& object)
{
    ZCGraphicStyle* style = ZCIStyleOf(object);
    if (!style)
        return;
    bool enabled = !isLocked(object);
    if (!style->isFilled()) {
        if (m_fillWell)
            m_fillWell->setEnabled(enabled);
        if (m_fillTypePopup)
            m_fillTypePopup->setEnabled(enabled, 4);
        return;
    }
    auto* graded = dynamic_cast<ZCGradedSymbolStyle*>(style);
    // The graded case needs both a style that supports gradients and an actual fill object; a
    // graded style whose fill() is null falls through to the plain case below.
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
        // The class of the fill object decides the type, using the same numbers as the table rows:
        // rectangle 3, concentric 2, arc 1. A new fill class has to be added here and to the
        // table, otherwise the assertion below fires.
        int type = dynamic_cast<ZCGFRectangle*>(fill) ? 3
            : dynamic_cast<ZCGFConcentric*>(fill)      ? 2
            : dynamic_cast<ZCGFArc*>(fill)             ? 1
                                                       : 0;
        pf::assertion(type != 0, "ZCIFillInspector: unknown graded fill");
        if (m_fillTypePopup)
            m_fillTypePopup->setEnabled(enabled, type);
        if (ZITriRadio* matrix = matrixForType(type)) {
            matrix->setEnabled(true);
            // Only the variation is used, since the type is already known from the class. A fill
            // that is not in the table leaves the matrix selection untouched.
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
        m_fillTypePopup->setEnabled(enabled, 0);
}

void ZCIFillInspector::inspect()
{
    // With nothing inspected, the popup is disabled on the plain item and the base inspection is
    // not run.
    if (inspectedObjects().empty()) {
        if (m_fillTypePopup)
            m_fillTypePopup->setEnabled(false, 0);
        return;
    }
    ZCICanvasInspector::inspect();
}

// Runs after the objects have been merged into the controls, because the page to show depends on
// the popup's final item. With mixed fill types that item is not one of the graded tags, so the
// page with one well appears.
void ZCIFillInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    if (!m_fillTypePopup)
        return;
    pf::MenuItem* selected = m_fillTypePopup->selectedItem();
    updateGradiantMatrix(selected ? selected->tag() : 0);
    if (inspectedObjects().empty())
        return;
    // Lines take no graded fill.
    bool graded = std::any_of(inspectedObjects().begin(), inspectedObjects().end(),
        [](const pf::Ref<pf::Object>& o) { return !dynamic_cast<ZCLineGraphic*>(o.get()); });
    for (const pf::Ref<pf::MenuItem>& item : m_fillTypePopup->itemArray())
        if (item->tag() >= 1 && item->tag() <= 3)
            item->setEnabled(graded);
}

void ZCIFillInspector::endEditingFor(pf::Object* sender)
{
    ZCICanvasInspector::endEditingFor(sender);
    for (ZITriColorWell* well : {m_fillWell.get(), m_fillFromColorWell.get(), m_fillToColorWell.get()})
        if (well)
            well->deactivate();
}

// Sets the starting colour, which is the style's ordinary fill colour. For that reason one method
// serves plain and graded styles alike.
void ZCIFillInspector::setFillFromColor(pf::Object* sender)
{
    pf::Color* color = wellColor(sender);
    if (!color || inspectedObjects().empty())
        return;
    changeStyles(*this, inspectedGraphics(true), [color](ZCGraphic&, ZCGraphicStyle& style) { style.setFillColor(*color); });
}

// Only graded styles have an end colour. In a mixed selection the other styles pass through
// unchanged.
void ZCIFillInspector::setFillToColor(pf::Object* sender)
{
    pf::Color* color = wellColor(sender);
    if (!color || inspectedObjects().empty())
        return;
    changeStyles(*this, inspectedGraphics(true), [color](ZCGraphic&, ZCGraphicStyle& style) {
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

// Applies a type from the popup and picks a variation to go with it, so that changing from one
// gradient to another keeps the direction where it can. The panel still shows the previous type at
// this point, and the choice is read from there before anything changes.
void ZCIFillInspector::setFillType(pf::Object* sender)
{
    auto* popup = dynamic_cast<pf::PopUpButton*>(sender);
    pf::MenuItem* item = popup ? popup->selectedItem() : nullptr;
    // A negative tag is the "Multiple" item, which stands for a mixed selection and is not a type
    // that can be applied.
    if (!item || item->tag() < 0)
        return;
    int type = item->tag();
    // The variation carries over from the graded type shown before, if any.
    int previous = 0;
    // The previous type is found by asking which matrix view is on the panel. The page with two
    // wells has to be tested first, because the matrix view stays set while the page with one well
    // is showing. Index i stands for type i + 1, so the third view gives 3.
    if (m_currentFillSwapView && m_currentFillSwapView == m_twoFillSwapView)
        for (int i = 0; i < 3; ++i)
            if (m_gradiantSwapViews[i] && m_gradiantSwapViews[i] == m_currentGradiantSwapView)
                previous = i + 1;
    int variation = 0;
    if (previous == 1 || previous == 2) {
        ZITriRadio* shown = matrixForType(previous);
        // A matrix with no selected cell means that the graphics differ in their variation. The -1
        // stands for this, and postChangeForFill refuses it unless it is replaced first.
        variation = shown && shown->selectedCell() ? shown->selectedTag() : -1;
        // The radial and concentric rows have nine variations but the linear row has eight. Going
        // from radial variation 8 to linear, a linear matrix without a cell of tag 8 falls back to
        // its first cell. A -1 is replaced in the same way, unless a cell carries that tag.
        if (type == 3 && !(m_linearMatrix && m_linearMatrix->cellWithTag(variation)))
            variation = firstTag(m_linearMatrix.get());
    } else if (previous == 3) {
        // No fallback is needed in this direction: the eight linear variations, 0 to 7, all have
        // entries in the radial and concentric rows.
        variation = m_linearMatrix && m_linearMatrix->selectedCell() ? m_linearMatrix->selectedTag() : -1;
    } else {
        // No gradient was on the panel, so there is no variation to carry over and the new type
        // starts at its matrix's first cell.
        variation = type >= 1 && type <= 3 ? firstTag(matrixForType(type)) : 0;
    }
    postChangeForFill(type, variation);
}

// The clicked matrix supplies only the column; the row comes from the popup's selected item. Both
// are needed to find the table entry, so nothing happens if either has no selection.
void ZCIFillInspector::setFillVariation(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    pf::MenuItem* item = m_fillTypePopup ? m_fillTypePopup->selectedItem() : nullptr;
    if (!matrix || !item || !matrix->selectedCell())
        return;
    postChangeForFill(item->tag(), matrix->selectedTag());
}

void ZCIFillInspector::postChangeForFill(int type, int variation)
{
    // Only the table's types and variations are applied: the "Multiple" item (-2) and a mixed
    // variation matrix never index it.
    if (type < 0 || type > 4 || variation < 0 || variation > 8)
        return;
    // Lines are left out of graded types before the change begins, so they get no object change at
    // all. Types 0 and 4 only switch filling on or off for a line, and therefore keep it.
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (!dynamic_cast<ZCLineGraphic*>(g.get()) || type == 0 || type == 4)
            graphics.push_back(g);
    FillMap entry = fillMaps[type][variation];
    changeStyles(*this, graphics, [type, entry](ZCGraphic& g, ZCGraphicStyle& style) {
        // Removing the fill clears just the flag. The colour and the gradient settings of the
        // style are not touched here.
        if (type == 4) {
            style.setFilled(false);
            return;
        }
        // Filling is switched on before the gradient is chosen, since the graphic may have been
        // unfilled. A line needs nothing more than this.
        style.setFilled(true);
        if (dynamic_cast<ZCLineGraphic*>(&g))
            return;
        // A style without graded fill operations takes a graded type as a plain fill.
        if (auto* graded = dynamic_cast<ZCGradedSymbolStyle*>(&style)) {
            // The type is set first and the centre second, so that the centre is given to the fill
            // just chosen. For type 2, variation 2 this sets fill type 19 and then centre 15. An
            // entry with an open centre leaves the style's centre alone.
            graded->setNewFillType(entry.fillType);
            if (entry.fillCenter != AnyCenter)
                graded->setFillCenter(entry.fillCenter);
        }
    });
}

// ZCIStrokeInspector

pf::Class& ZCIStrokeInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIStrokeInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIStrokeInspector>()); });
        c.addMethod("setFrameWell:", &ZCIStrokeInspector::setFrameWell);
        c.addMethod("setFrameSwitch:", &ZCIStrokeInspector::setFrameSwitch);
        c.addMethod("setThicknessSlider:", &ZCIStrokeInspector::setThicknessSlider);
        c.addMethod("setThicknessCell:", &ZCIStrokeInspector::setThicknessCell);
        c.addMethod("setStrokeMatrix:", &ZCIStrokeInspector::setStrokeMatrix);
        c.addMethod("awakeFromNib", &ZCIStrokeInspector::awakeFromNib);
        c.addMethod("changeFramed:", &ZCIStrokeInspector::changeFramed);
        c.addMethod("changeFrameColor:", &ZCIStrokeInspector::changeFrameColor);
        c.addMethod("changeStrokeType:", &ZCIStrokeInspector::changeStrokeType);
        c.addMethod("changeThickness:", &ZCIStrokeInspector::changeThickness);
        c.addMethod("changeThicknessDelta:", &ZCIStrokeInspector::changeThicknessDelta);
        c.addMethod("slidingWillStart:", &ZCIStrokeInspector::slidingWillStart);
        c.addMethod("slidingDidEnd:", &ZCIStrokeInspector::slidingDidEnd);
        return c;
    }();
    return defined;
}

const pf::Class& ZCIStrokeInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIStrokeInspector, setFrameWell, m_frameWell, ZITriColorWell)
ZCI_OUTLET(ZCIStrokeInspector, setFrameSwitch, m_frameSwitch, ZITriButton)
ZCI_OUTLET(ZCIStrokeInspector, setThicknessSlider, m_thicknessSlider, ZIChattySlider)
ZCI_OUTLET(ZCIStrokeInspector, setThicknessCell, m_thicknessCell, ZITriUnitField)
ZCI_OUTLET(ZCIStrokeInspector, setStrokeMatrix, m_strokeMatrix, ZITriRadio)

void ZCIStrokeInspector::awakeFromNib()
{
    // The thickness field gets this inspector as delegate in addition to being registered, so that
    // editing notices reach controlTextDidBeginEditing. The slider is not registered as a
    // tri-state control; endInspection gives it its enabled state.
    ZIViewOwner::awakeFromNib();
    addTriControl(m_frameWell.get());
    addTriControl(m_frameSwitch.get());
    addTriControl(m_thicknessCell.get());
    addTriControl(m_strokeMatrix.get());
    if (m_thicknessCell)
        m_thicknessCell->setDelegate(this);
}

pf::Object* ZCIStrokeInspector::inspectableObject(pf::Object& object)
{
    return ZCIStyleOf(object) ? &object : nullptr;
}

// Writes a line width as text. Zero and negative widths appear as the localized word for a
// hairline, and larger ones are capped at MaximumShownWidth. The cap affects only what is
// displayed, never the width stored in the style.
void ZCIStrokeInspector::showWidth(float width)
{
    if (!m_thicknessCell)
        return;
    if (width <= 0)
        m_thicknessCell->setStringValue(pf::Bundle::main().localizedStringForKey("Hair"));
    else
        m_thicknessCell->setFloatValue(std::min(width, MaximumShownWidth));
}

// The counterpart of showWidth for typed input. Anything that is not a finite number above zero
// becomes 0, the width that is shown as a hairline: 2.5 stays 2.5, while -3 and a NaN both give 0.
float ZCIStrokeInspector::widthFromField() const
{
    if (!m_thicknessCell)
        return 0;
    float width = m_thicknessCell->floatValue();
    return std::isfinite(width) && width > 0 ? width : 0;
}

void ZCIStrokeInspector::inspectObject(pf::Object& object)
{
    ZCGraphicStyle* style = ZCIStyleOf(object);
    if (!style)
        return;
    bool enabled = !isLocked(object);
    if (m_frameSwitch) {
        if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&object))
            m_frameSwitch->setEnabled(enabled, symbol->graphicStyle().isFramed() ? 1 : 0);
        m_frameSwitch->setEnabled(false, 1);
    }
    if (m_frameWell) {
        m_frameWell->setEnabled(enabled);
        m_frameWell->setColor(style->frameColor());
    }
    if (m_strokeMatrix) {
        m_strokeMatrix->setEnabled(enabled);
        m_strokeMatrix->selectCellWithTag(style->lineType());
    }
    if (m_thicknessCell) {
        m_thicknessCell->setEnabled(enabled);
        showWidth(style->lineWidth());
    }
}

// The slider has no value of its own to show, because it rests at 0 and measures an offset. It
// only follows the enabled state that the field has after all objects are merged.
void ZCIStrokeInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    if (m_thicknessSlider && m_thicknessCell)
        m_thicknessSlider->setEnabled(m_thicknessCell->isEnabled());
}

void ZCIStrokeInspector::endEditingFor(pf::Object* sender)
{
    ZCICanvasInspector::endEditingFor(sender);
    if (m_frameWell)
        m_frameWell->deactivate();
}

void ZCIStrokeInspector::changeFramed(pf::Object* sender)
{
    auto* button = dynamic_cast<pf::Button*>(sender);
    if (!button)
        return;
    // Only state 1 counts as on. Any other state, a mixed one included, is applied as not framed.
    bool framed = button->state() == 1;
    // Lines have no framing: their styles are left alone.
    changeStyles(*this, inspectedGraphics(true), [framed](ZCGraphic&, ZCGraphicStyle& style) {
        if (auto* symbolStyle = dynamic_cast<ZCSymbolStyle*>(&style))
            symbolStyle->setFramed(framed);
    });
}

void ZCIStrokeInspector::changeFrameColor(pf::Object* sender)
{
    if (pf::Color* color = wellColor(sender))
        changeStyles(*this, inspectedGraphics(true), [color](ZCGraphic&, ZCGraphicStyle& s) { s.setFrameColor(*color); });
}

void ZCIStrokeInspector::changeStrokeType(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    // A click that leaves no cell selected carries no line type, and asking for the tag would not
    // give a meaningful one.
    if (!matrix || !matrix->selectedCell())
        return;
    int type = matrix->selectedTag();
    changeStyles(*this, inspectedGraphics(true), [type](ZCGraphic&, ZCGraphicStyle& s) { s.setLineType(type); });
}

// The sender is ignored and the width is read from the field, so the result does not depend on
// which control sent the action. All graphics get the same absolute width, unlike the slider,
// which shifts each one.
void ZCIStrokeInspector::changeThickness(pf::Object*)
{
    float width = widthFromField();
    changeStyles(*this, inspectedGraphics(true), [width](ZCGraphic&, ZCGraphicStyle& s) { s.setLineWidth(width); });
}

void ZCIStrokeInspector::controlTextDidBeginEditing(pf::Notification&)
{
    m_textDirty = true;
}

// Opens the change that covers a whole drag of the thickness slider. The calls must come in order:
// this one, any number of changeThicknessDelta, then slidingDidEnd. Keeping one multiple change
// open makes the many small steps a single change instead of one for each movement.
void ZCIStrokeInspector::slidingWillStart(pf::Object*)
{
    // An empty field means that the selected graphics have different widths. No single width can
    // be shown then, so during the drag the field shows the offset instead, with a leading sign.
    m_multipleValues = m_thicknessCell && m_thicknessCell->stringValue().empty() && canvasView();
    if (!canChange())
        return;
    m_sliding = true;
    m_lastDelta = 0;
    if (m_multipleValues)
        m_thicknessCell->setDisplayLeadingSign(true);
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    m_buttonMultipleChange = startChangeForObjects(graphics);
    // The object changes are opened and closed at once, without an edit between them.
    // slidingDidEnd does the same again, so the edits of the drag lie between two rounds of object
    // changes, all inside the multiple change that is still open.
    for (const pf::Ref<ZCGraphic>& g : graphics)
        if (ZCGraphicStyle* style = ZCIStyleOf(*g))
            startChangeFor(*style)->endChange();
}

// The slider reports its total offset from the resting position, so each call applies only the
// difference from the last one. With a width of 1, slider values 2 and then 5 give steps of 2 and
// 3, and widths of 3 and 6. Each graphic is shifted from its own width, so differences between
// graphics survive until one of them reaches 0.
void ZCIStrokeInspector::changeThicknessDelta(pf::Object* sender)
{
    auto* slider = dynamic_cast<pf::Control*>(sender);
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    // Without a drag in progress or anything to change, the slider changes nothing.
    if (!slider || !m_sliding || graphics.empty() || !canChange())
        return;
    float value = slider->floatValue();
    float step = value - m_lastDelta;
    // The offset is stored before the loop so that the next call measures from this position. The
    // field below also shows it when the widths are mixed.
    m_lastDelta = value;
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        ZCGraphicStyle* style = ZCIStyleOf(*g);
        if (!style)
            continue;
        // A negative width is stopped at 0, the hairline: width 1 with a step of -3 becomes 0, not
        // -2.
        style->setLineWidth(std::max(0.0f, style->lineWidth() + step));
        // The extended bounds depend on the line width, so they are marked for recalculation
        // before being invalidated below. In the other order the invalidated area could still be
        // the one for the old width.
        g->setCalcExtendedBound(true);
        // Not every graphic has this method, so it is looked up by name and sent only to those
        // that answer to it.
        if (g->respondsTo("setTextBounds"))
            g->perform("setTextBounds");
        g->invalidateExtendedBounds();
    }
    // The invalidated areas are drawn right away so that the drag is visible as it happens. The
    // list was tested for emptiness above, which makes front() valid, but a graphic may have no
    // canvas.
    if (ZCCanvas* canvas = graphics.front()->canvas())
        canvas->drawInvalid();
    if (!m_thicknessCell)
        return;
    if (m_multipleValues)
        m_thicknessCell->setFloatValue(m_lastDelta);
    else
        m_thicknessCell->setFloatValue(m_thicknessCell->floatValue() + step);
}

// Closes what slidingWillStart opened and puts the controls back at rest. The controls are reset
// even when no change is open, because a drag that was refused has still moved the slider.
void ZCIStrokeInspector::slidingDidEnd(pf::Object*)
{
    m_sliding = false;
    // Back to the middle, so that the next drag starts from 0, the same value that
    // slidingWillStart gives to the last offset.
    if (m_thicknessSlider)
        m_thicknessSlider->setFloatValue(0);
    if (m_thicknessCell) {
        m_thicknessCell->setDisplayLeadingSign(false);
        showWidth(m_thicknessCell->floatValue());
    }
    if (!m_buttonMultipleChange)
        return;
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (ZCGraphicStyle* style = ZCIStyleOf(*g))
            startChangeFor(*style)->endChange();
    // The multiple change ends after its last object changes. Clearing the member then keeps a
    // second call from ending the same change twice.
    m_buttonMultipleChange->endChange();
    m_buttonMultipleChange = nullptr;
}

// ZCIShadowInspector

pf::Class& ZCIShadowInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIShadowInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIShadowInspector>()); });
        c.addMethod("setShadowWell:", &ZCIShadowInspector::setShadowWell);
        c.addMethod("setShadowSwitch:", &ZCIShadowInspector::setShadowSwitch);
        c.addMethod("setShadowHTextField:", &ZCIShadowInspector::setShadowHTextField);
        c.addMethod("setShadowVTextField:", &ZCIShadowInspector::setShadowVTextField);
        c.addMethod("awakeFromNib", &ZCIShadowInspector::awakeFromNib);
        c.addMethod("changeShadowed:", &ZCIShadowInspector::changeShadowed);
        c.addMethod("changeShadowColor:", &ZCIShadowInspector::changeShadowColor);
        c.addMethod("setVector:", &ZCIShadowInspector::setVector);
        return c;
    }();
    return defined;
}

const pf::Class& ZCIShadowInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIShadowInspector, setShadowWell, m_shadowWell, ZITriColorWell)
ZCI_OUTLET(ZCIShadowInspector, setShadowSwitch, m_shadowSwitch, ZITriButton)
ZCI_OUTLET(ZCIShadowInspector, setShadowHTextField, m_shadowH, ZITriTextField)
ZCI_OUTLET(ZCIShadowInspector, setShadowVTextField, m_shadowV, ZITriTextField)

void ZCIShadowInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_shadowWell.get());
    addTriControl(m_shadowSwitch.get());
    addTriControl(m_shadowH.get());
    addTriControl(m_shadowV.get());
}

pf::Object* ZCIShadowInspector::inspectableObject(pf::Object& object)
{
    return ZCIStyleOf(object) ? &object : nullptr;
}

// Merges one object's shadow into the controls. The colour and the offset are shown even when the
// shadow is switched off, so they can be seen before it is turned on.
void ZCIShadowInspector::inspectObject(pf::Object& object)
{
    ZCGraphicStyle* style = ZCIStyleOf(object);
    if (!style)
        return;
    bool enabled = !isLocked(object);
    if (m_shadowWell) {
        m_shadowWell->setEnabled(enabled);
        m_shadowWell->setColor(style->shadowColor());
    }
    if (m_shadowSwitch)
        m_shadowSwitch->setEnabled(enabled, style->isShadowed() ? 1 : 0);
    if (m_shadowH)
        m_shadowH->setEnabledFloatValue(enabled, style->shadowVector().x);
    if (m_shadowV)
        m_shadowV->setEnabledFloatValue(enabled, style->shadowVector().y);
}

void ZCIShadowInspector::endEditingFor(pf::Object* sender)
{
    ZCICanvasInspector::endEditingFor(sender);
    if (m_shadowWell)
        m_shadowWell->deactivate();
}

void ZCIShadowInspector::changeShadowed(pf::Object* sender)
{
    auto* button = dynamic_cast<pf::Button*>(sender);
    if (!button)
        return;
    bool shadowed = button->state() == 1;
    // Graphics that are already in the wanted state are dropped here, so they get no object
    // change. With one shadowed and one plain graphic, switching on changes only the plain one.
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (ZCGraphicStyle* style = ZCIStyleOf(*g); style && style->isShadowed() != shadowed)
            graphics.push_back(g);
    changeStyles(*this, graphics, [shadowed](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowed(shadowed); });
}

void ZCIShadowInspector::changeShadowColor(pf::Object* sender)
{
    if (pf::Color* color = wellColor(sender))
        changeStyles(*this, inspectedGraphics(true), [color](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowColor(*color); });
}

// The style takes its shadow offset as one vector, so an edit in either field sends both values: x
// from the horizontal field and y from the vertical one. Both outlets are therefore required.
void ZCIShadowInspector::setVector(pf::Object*)
{
    if (!m_shadowH || !m_shadowV)
        return;
    pf::Point vector{m_shadowH->floatValue(), m_shadowV->floatValue()};
    changeStyles(*this, inspectedGraphics(true), [vector](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowVector(vector); });
}

// ZCILineInspector

pf::Class& ZCILineInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCILineInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCILineInspector>()); });
        c.addMethod("setSplineMatrix:", &ZCILineInspector::setSplineMatrix);
        c.addMethod("setHeadMatrix:", &ZCILineInspector::setHeadMatrix);
        c.addMethod("setTailMatrix:", &ZCILineInspector::setTailMatrix);
        c.addMethod("setLabelSwitch:", &ZCILineInspector::setLabelSwitch);
        c.addMethod("setLinePositionSlider:", &ZCILineInspector::setLinePositionSlider);
        c.addMethod("setLineOffsetSlider:", &ZCILineInspector::setLineOffsetSlider);
        c.addMethod("changeLabeled:", &ZCILineInspector::changeLabeled);
        c.addMethod("changeLabelPosition:", &ZCILineInspector::changeLabelPosition);
        c.addMethod("changeLabelOffset:", &ZCILineInspector::changeLabelOffset);
        c.addMethod("awakeFromNib", &ZCILineInspector::awakeFromNib);
        c.addMethod("changeSpline:", &ZCILineInspector::changeSpline);
        c.addMethod("changeHeadType:", &ZCILineInspector::changeHeadType);
        c.addMethod("changeTailType:", &ZCILineInspector::changeTailType);
        return c;
    }();
    return defined;
}

const pf::Class& ZCILineInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCILineInspector, setSplineMatrix, m_splineMatrix, ZITriRadio)
ZCI_OUTLET(ZCILineInspector, setHeadMatrix, m_headMatrix, pf::Matrix)
ZCI_OUTLET(ZCILineInspector, setTailMatrix, m_tailMatrix, pf::Matrix)
ZCI_OUTLET(ZCILineInspector, setLabelSwitch, m_labelSwitch, pf::Button)
ZCI_OUTLET(ZCILineInspector, setLinePositionSlider, m_linePositionSlider, pf::Slider)
ZCI_OUTLET(ZCILineInspector, setLineOffsetSlider, m_lineOffsetSlider, pf::Slider)

void ZCILineInspector::awakeFromNib()
{
    // Only the spline matrix is tri-state. The head and tail matrices and the label switch are
    // plain controls, so each inspected line simply overwrites what the one before it showed.
    ZIViewOwner::awakeFromNib();
    addTriControl(m_splineMatrix.get());
}

pf::Object* ZCILineInspector::inspectableObject(pf::Object& object)
{
    return dynamic_cast<ZCLineGraphic*>(&object) ? &object : nullptr;
}

// Loads the controls from one line. The label switch is set only by lines that can carry a label;
// an ordinary line leaves it as it is.
void ZCILineInspector::inspectObject(pf::Object& object)
{
    auto* line = dynamic_cast<ZCLineGraphic*>(&object);
    if (!line)
        return;
    bool enabled = !line->isLocked();
    // The cast gives the three pointers one common type, which the braced list needs for its
    // element type to be deduced. It is valid on a null pointer too, and the loop tests for that.
    for (pf::Matrix* m : {static_cast<pf::Matrix*>(m_splineMatrix.get()), m_headMatrix.get(), m_tailMatrix.get()})
        if (m)
            m->setEnabled(enabled);
    if (m_splineMatrix)
        m_splineMatrix->selectCellWithTag(line->lineShape());
    if (m_headMatrix)
        m_headMatrix->selectCellWithTag(line->headType());
    if (m_tailMatrix)
        m_tailMatrix->selectCellWithTag(line->tailType());
    if (auto* labeled = dynamic_cast<ZCLabeledLineGraphic*>(line); labeled && m_labelSwitch) {
        m_labelSwitch->setEnabled(enabled);
        m_labelSwitch->setState(labeled->labeled() ? 1 : 0);
    }
}

namespace {
// One multiple change over the unlocked graphics of class T that pass the filter, one object
// change on each; nothing when none does.
template <class T, class Want, class Set> void changeEach(ZCICanvasInspector& inspector, Want want, Set set)
{
    if (!inspector.canChange())
        return;
    // The list is filtered before any change starts, because the multiple change is opened on
    // exactly the graphics that will be edited. An empty result returns early and leaves no empty
    // change.
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<ZCGraphic>& g : inspector.inspectedGraphics(true))
        if (auto* t = dynamic_cast<T*>(g.get()); t && want(*t))
            graphics.push_back(g);
    if (graphics.empty())
        return;
    pf::Ref<ZCCMGraphicMultipleChange> change = inspector.startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        pf::Ref<CMObjectChange> part = inspector.startChangeFor(*g);
        set(static_cast<T&>(*g));
        part->endChange();
    }
    change->endChange();
}

// The lines whose value differs take it.
template <class Get, class Set> void changeLines(ZCICanvasInspector& inspector, int value, Get get, Set set)
{
    changeEach<ZCLineGraphic>(inspector, [&](ZCLineGraphic& l) { return get(l) != value; },
        [&](ZCLineGraphic& l) { set(l, value); });
}

// An empty result stands for a sender that is not a matrix or has no selected cell. It is kept
// apart from tag 0, which is an ordinary value that must still be applied.
std::optional<int> selectedTag(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    if (!matrix || !matrix->selectedCell())
        return std::nullopt;
    return matrix->selectedTag();
}
} // namespace

void ZCILineInspector::changeSpline(pf::Object* sender)
{
    if (auto tag = selectedTag(sender))
        changeLines(*this, *tag, [](ZCLineGraphic& l) { return l.lineShape(); },
            [](ZCLineGraphic& l, int v) { l.setLineShape(v); });
}

void ZCILineInspector::changeHeadType(pf::Object* sender)
{
    if (auto tag = selectedTag(sender))
        changeLines(*this, *tag, [](ZCLineGraphic& l) { return l.headType(); },
            [](ZCLineGraphic& l, int v) { l.setHeadType(v); });
}

void ZCILineInspector::changeTailType(pf::Object* sender)
{
    if (auto tag = selectedTag(sender))
        changeLines(*this, *tag, [](ZCLineGraphic& l) { return l.tailType(); },
            [](ZCLineGraphic& l, int v) { l.setTailType(v); });
}

// Ordinary lines in the selection are passed over, since only labelled line graphics have this
// flag. Those that already match the button are skipped as well.
void ZCILineInspector::changeLabeled(pf::Object* sender)
{
    auto* button = dynamic_cast<pf::Button*>(sender);
    if (!button)
        return;
    bool labeled = button->state() == 1;
    changeEach<ZCLabeledLineGraphic>(
        *this, [labeled](ZCLabeledLineGraphic& l) { return l.labeled() != labeled; },
        [labeled](ZCLabeledLineGraphic& l) { l.setLabeled(labeled); });
}

namespace {
// The label sliders reach lines whose label is off too: the value is there when it is turned on.
bool everyLabeledLine(ZCLabeledLineGraphic&)
{
    return true;
}
} // namespace

// Each action from the slider is a complete change of its own, opened and closed within this call.
// There is no state kept between calls, unlike the thickness slider of the stroke inspector.
void ZCILineInspector::changeLabelPosition(pf::Object* sender)
{
    auto* slider = dynamic_cast<pf::Control*>(sender);
    if (!slider)
        return;
    float position = slider->floatValue();
    changeEach<ZCLabeledLineGraphic>(*this, everyLabeledLine,
        [position](ZCLabeledLineGraphic& l) { l.setLabelPosition(position); });
}

// The value is applied as an absolute offset, so lines with different offsets end up with the same
// one.
void ZCILineInspector::changeLabelOffset(pf::Object* sender)
{
    auto* slider = dynamic_cast<pf::Control*>(sender);
    if (!slider)
        return;
    float offset = slider->floatValue();
    changeEach<ZCLabeledLineGraphic>(*this, everyLabeledLine,
        [offset](ZCLabeledLineGraphic& l) { l.setLabelOffset(offset); });
}

// ZCIPositionInspector

pf::Class& ZCIPositionInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIPositionInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIPositionInspector>()); });
        c.addMethod("setOriginalButton:", &ZCIPositionInspector::setOriginalButton);
        c.addMethod("setNaturalButton:", &ZCIPositionInspector::setNaturalButton);
        c.addMethod("setWidthField:", &ZCIPositionInspector::setWidthField);
        c.addMethod("setHeightField:", &ZCIPositionInspector::setHeightField);
        c.addMethod("setXField:", &ZCIPositionInspector::setXField);
        c.addMethod("setYField:", &ZCIPositionInspector::setYField);
        c.addMethod("awakeFromNib", &ZCIPositionInspector::awakeFromNib);
        c.addMethod("changeX:", &ZCIPositionInspector::changeX);
        c.addMethod("changeY:", &ZCIPositionInspector::changeY);
        c.addMethod("changeWidth:", &ZCIPositionInspector::changeWidth);
        c.addMethod("changeHeight:", &ZCIPositionInspector::changeHeight);
        c.addMethod("changeSizeToNatural:", &ZCIPositionInspector::changeSizeToNatural);
        c.addMethod("changeSizeToOriginal:", &ZCIPositionInspector::changeSizeToOriginal);
        return c;
    }();
    return defined;
}

const pf::Class& ZCIPositionInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIPositionInspector, setOriginalButton, m_originalButton, ZITriButton)
ZCI_OUTLET(ZCIPositionInspector, setNaturalButton, m_naturalButton, ZITriButton)
ZCI_OUTLET(ZCIPositionInspector, setWidthField, m_widthField, ZITriTextField)
ZCI_OUTLET(ZCIPositionInspector, setHeightField, m_heightField, ZITriTextField)
ZCI_OUTLET(ZCIPositionInspector, setXField, m_xField, ZITriTextField)
ZCI_OUTLET(ZCIPositionInspector, setYField, m_yField, ZITriTextField)

void ZCIPositionInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    for (pf::Control* c : std::initializer_list<pf::Control*>{m_originalButton.get(), m_naturalButton.get(),
             m_widthField.get(), m_heightField.get(), m_xField.get(), m_yField.get()})
        addTriControl(c);
    // Being the delegate of the four fields matters for more than notices: applyField acts only
    // after controlTextDidBeginEditing has set the flag, so a field without this delegate could
    // not change anything by itself.
    for (ZITriTextField* f : {m_widthField.get(), m_heightField.get(), m_xField.get(), m_yField.get()})
        if (f)
            f->setDelegate(this);
}

pf::Object* ZCIPositionInspector::inspectableObject(pf::Object& object)
{
    return dynamic_cast<ZCGraphic*>(&object) ? &object : nullptr;
}

// Loads position and size from the graphic's bounds. The two buttons are actions rather than
// values, so their state is given as 0 for each object.
void ZCIPositionInspector::inspectObject(pf::Object& object)
{
    auto* g = dynamic_cast<ZCGraphic*>(&object);
    if (!g)
        return;
    bool enabled = !g->isLocked();
    if (m_naturalButton)
        m_naturalButton->setEnabled(enabled, 0);
    if (m_originalButton)
        m_originalButton->setEnabled(enabled && g->respondsTo("zcImage") && g->perform("zcImage"), 0);
    pf::Rect b = g->bounds();
    if (m_xField)
        m_xField->setEnabledFloatValue(enabled, b.origin.x);
    if (m_yField)
        m_yField->setEnabledFloatValue(enabled, b.origin.y);
    // The size of a vertex or a line is shown but does not enable the fields, so a selection of
    // only such graphics offers no size to edit. Any other graphic enables them according to its
    // lock.
    bool sized = !dynamic_cast<ZCVertex*>(g) && !dynamic_cast<ZCLineGraphic*>(g);
    if (m_widthField) {
        if (sized)
            m_widthField->setEnabled(enabled);
        m_widthField->setFloatValue(b.size.width);
    }
    if (m_heightField) {
        if (sized)
            m_heightField->setEnabled(enabled);
        m_heightField->setFloatValue(b.size.height);
    }
}

// Writes one field into the matching part of every graphic's bounds. The coordinate is an index
// from 0 to 3 for x, y, width and height, and must stay in that range because it indexes an array
// without a check.
void ZCIPositionInspector::applyField(ZITriTextField* field, int coordinate)
{
    // A field's action can arrive although nothing was typed, or twice for one edit, once from the
    // field and once from controlTextDidEndEditing. The flag lets only the first call after an
    // edit through.
    if (!m_fieldDidChange || !field || !canChange())
        return;
    // Only the sizes, coordinates 2 and 3, have an upper limit. The limited value is written back
    // so that the field shows what the graphics really get.
    if (coordinate >= 2 && field->floatValue() > MaximumSize)
        field->setFloatValue(MaximumSize);
    // The sign is dropped for positions as well as sizes, so an entry of -20 is applied as 20.
    float value = std::fabs(field->floatValue());
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    pf::Ref<ZCCMGraphicMultipleChange> change = startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        pf::Ref<CMObjectChange> part = startChangeFor(*g);
        pf::Rect b = g->bounds();
        // The pointers refer to the local copy of the bounds, in the order of the coordinate
        // numbers. With coordinate 2 and value 50, bounds at 10, 20 of size 30 by 40 become 50 by
        // 40 at the same origin.
        float* slots[] = {&b.origin.x, &b.origin.y, &b.size.width, &b.size.height};
        *slots[coordinate] = value;
        // Invalidated before the new bounds are set, so that the area the graphic is about to
        // leave gets redrawn.
        g->invalidateExtendedBounds();
        g->setBounds(b);
        part->endChange();
    }
    change->endChange();
    // Cleared last, once the edit is applied, so the next action needs new typing first.
    m_fieldDidChange = false;
}

void ZCIPositionInspector::changeX(pf::Object*) { applyField(m_xField.get(), 0); }
void ZCIPositionInspector::changeY(pf::Object*) { applyField(m_yField.get(), 1); }
void ZCIPositionInspector::changeWidth(pf::Object*) { applyField(m_widthField.get(), 2); }
void ZCIPositionInspector::changeHeight(pf::Object*) { applyField(m_heightField.get(), 3); }

// Shared by the two sizing buttons. Each graphic computes its own new size, so one click can
// resize the graphics differently. The old area is invalidated before the size changes, as in
// applyField.
void ZCIPositionInspector::applySizing(bool natural)
{
    if (!canChange())
        return;
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    pf::Ref<ZCCMGraphicMultipleChange> change = startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        pf::Ref<CMObjectChange> part = startChangeFor(*g);
        g->invalidateExtendedBounds();
        if (natural)
            g->sizeToNaturalAspectRatio();
        else
            g->sizeToOriginalSize();
        part->endChange();
    }
    change->endChange();
}

void ZCIPositionInspector::changeSizeToNatural(pf::Object*) { applySizing(true); }
void ZCIPositionInspector::changeSizeToOriginal(pf::Object*) { applySizing(false); }

void ZCIPositionInspector::controlTextDidBeginEditing(pf::Notification&)
{
    m_fieldDidChange = true;
}

// Leaving a field by tab or by a click applies its value as the return key would. The field's own
// action is sent to this inspector, which leads back to the change method of that field. If
// nothing was typed, no action is sent.
void ZCIPositionInspector::controlTextDidEndEditing(pf::Notification& notification)
{
    m_activeTextField = nullptr;
    auto* field = dynamic_cast<pf::Control*>(notification.object());
    if (m_fieldDidChange && field && field->action())
        field->sendAction(field->action(), this);
}

// ZCIShapeInspector

pf::Class& ZCIShapeInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIShapeInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIShapeInspector>()); });
        c.addMethod("setShapeMatrix:", &ZCIShapeInspector::setShapeMatrix);
        c.addMethod("awakeFromNib", &ZCIShapeInspector::awakeFromNib);
        c.addMethod("changeShape:", &ZCIShapeInspector::changeShape);
        return c;
    }();
    return defined;
}

const pf::Class& ZCIShapeInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIShapeInspector, setShapeMatrix, m_shapeMatrix, ZITriRadio)

std::string ZCIShapeInspector::shapeNameForCell(const pf::Cell* cell)
{
    pf::Image* image = cell ? cell->image() : nullptr;
    if (!image)
        return {};
    std::string name = image->name();
    std::size_t first = name.find('_');
    if (first != std::string::npos) {
        std::size_t second = name.find('_', first + 1);
        // The cut must use the position found in the original text. The first underscore lies
        // before it, so its index is still valid when it is replaced below.
        if (second != std::string::npos)
            name.resize(second);
        name[first] = ' ';
    }
    return name;
}

void ZCIShapeInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_shapeMatrix.get());
    if (!m_shapeMatrix)
        return;
    // Cells without a picture of their own show the library's shapes in order.
    SHShapeManager& manager = SHShapeManager::instance();
    // Must run before the list is fetched, so that the list holds the shapes this call creates.
    manager.instantiateAllKnownShapes();
    std::vector<SHShape*> shapes = manager.shapeList();
    // At least one column is assumed, because the count is used as a divisor. With 4 columns,
    // index 6 is the cell in row 1, column 2.
    int columns = std::max(1, m_shapeMatrix->numberOfColumns());
    // Stops at whichever runs out first, the cells or the shapes. A cell that is skipped still
    // uses up its index, so shape i always belongs to cell i.
    for (int i = 0; i < CellCount && i < static_cast<int>(shapes.size()); ++i) {
        pf::Cell* cell = m_shapeMatrix->cellAtRow(i / columns, i % columns);
        if (!cell || cell->image())
            continue;
        std::string name = shapes[i]->shapeName();
        // The picture name uses underscores for spaces, the form that shapeNameForCell turns back
        // into a shape name. This link is how a click on the cell later finds its shape.
        std::replace(name.begin(), name.end(), ' ', '_');
        pf::Ref<pf::Image> image = pf::Image::named(name);
        // A picture that already exists under this name is reused. Otherwise the shape draws its
        // own icon and the picture is given the name, without which the cell could not be matched
        // to a shape.
        if (!image) {
            image = pf::make<pf::Image>(pf::Size{24, 24});
            shapes[i]->drawIcon(*image);
            image->setName(name);
        }
        cell->setImage(image.get());
    }
}

// Lines and vertices are turned away explicitly, even where they count as text graphics, because
// the panel has no shape to offer them.
pf::Object* ZCIShapeInspector::inspectableObject(pf::Object& object)
{
    return dynamic_cast<ZCTextGraphic*>(&object) && !dynamic_cast<ZCLineGraphic*>(&object)
            && !dynamic_cast<ZCVertex*>(&object)
        ? &object
        : nullptr;
}

// Selects the cell whose picture name matches the shape of the symbol. A graphic that passes
// inspectableObject but is no symbol, or that is locked, does not touch the matrix. A shape that
// has no cell enables the matrix without selecting anything.
void ZCIShapeInspector::inspectObject(pf::Object& object)
{
    auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&object);
    if (!symbol || symbol->isLocked() || !m_shapeMatrix)
        return;
    m_shapeMatrix->setEnabled(true);
    int columns = std::max(1, m_shapeMatrix->numberOfColumns());
    for (int i = 0; i < CellCount; ++i) {
        int row = i / columns, column = i % columns;
        if (shapeNameForCell(m_shapeMatrix->cellAtRow(row, column)) == symbol->shape().shapeName())
            m_shapeMatrix->selectCellAtRow(row, column);
    }
}

// Gives the shape of the clicked cell to the inspected symbols. The name is checked before
// anything is opened, and a cell whose name no shape carries ends the method there.
void ZCIShapeInspector::changeShape(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    ZCCanvasView* view = canvasView();
    if (!matrix || !matrix->selectedCell() || !canChange())
        return;
    std::string name = shapeNameForCell(matrix->selectedCell());
    // The manager answers its rectangle for a name it does not know: such a cell changes nothing.
    SHShape& shape = SHShapeManager::instance().findShapeNamed(name);
    if (name.empty() || shape.shapeName() != name)
        return;
    focusCanvasView();
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(false);
    ZCGraphic* defaultSymbol = view ? &view->canvasViewData().defaultSymbol() : nullptr;
    pf::Ref<ZCCMGraphicMultipleChange> change;
    // The view's default symbol can itself be among the inspected graphics. It is recognised by
    // identity, not by its shape, and a change that includes it needs the special change class,
    // which is also given the view.
    if (view && std::any_of(graphics.begin(), graphics.end(), [&](const pf::Ref<ZCGraphic>& g) { return g.get() == defaultSymbol; })) {
        change = ZCDefaultShapeMultipleChange::graphicMultipleChangeWithGraphics(graphics, *view);
        // A change made directly through its class has to be started by hand, while
        // startChangeForObjects in the other branch returns one that is already under way. Both
        // are ended by the same call below.
        change->startChange();
    } else {
        change = startChangeForObjects(graphics);
    }
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        // The list may hold text graphics that are not symbols; they have no shape and are passed
        // over without an object change.
        auto* symbol = dynamic_cast<ZCSymbolGraphic*>(g.get());
        if (!symbol)
            continue;
        pf::Ref<CMObjectChange> part = startChangeFor(*symbol);
        symbol->setShape(shape);
        symbol->invalidateExtendedBounds();
        part->endChange();
    }
    change->endChange();
    // Sent after the change has ended, so that the delegate sees the finished result. It is sent
    // whenever there is a view, whether or not the default symbol was among the graphics.
    if (view)
        view->notifyDelegateDefaultShapeDidChange();
}
