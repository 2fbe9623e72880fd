/*
 * Adds a matrix of tool buttons, zoom limits and menu validation to the canvas view. A click in
 * the matrix performs changeMode:, which sets the view's mode; the mode notice then comes back
 * through cvModeDidChangeTo() and selects the matching tool, so the buttons also follow changes
 * made elsewhere. ZCCanvasToolsMatrix shows a tool in plain use lit and a sticky one pressed in,
 * by changing how its cells show state before and after each selection. Two flags in the matrix
 * keep that round trip from selecting twice and hold back drawing while cells are half changed.
 * Cell tags are the mode numbers, which is what ties the two sides together.
 */
#include "EditorSupport.h"

#include <ZeltBase/ViewAdditions.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasViewWithTools.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <array>
#include <editledger/CMChangeScope.h>
#include <editledger/CMMultipleChange.h>
#include <pf/Bezel.h>
#include <pf/Bundle.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Image.h>
#include <pf/Menu.h>
#include <pf/String.h>
#include <pf/Text.h>
#include <pf/UserDefaults.h>
#include <pf/Window.h>
#include <unordered_map>

namespace {

// Shared by all views with tools. These values hold until initializeDefaults() reads the user's.
float g_zoomMin = 0.25f;
float g_zoomMax = 4.0f;

// An image of the application's, else of this library's resources.
pf::Ref<pf::Image> toolImage(const std::string& name)
{
    // Null when neither place has the image. createAltIcon() then draws a pressed-in icon itself,
    // and drawShapeImages() leaves its images as they are.
    if (pf::Ref<pf::Image> image = pf::Image::named(name))
        return image;
    std::optional<std::string> path
        = pf::Bundle::forType(typeid(ZCCanvasToolsMatrix)).pathForImageResource(name);
    if (!path)
        return nullptr;
    pf::Ref<pf::Image> image = pf::Image::fromFile(*path);
    if (image)
        image->setName(name);
    return image;
}

pf::ButtonCell* buttonCell(pf::Cell* cell)
{
    return dynamic_cast<pf::ButtonCell*>(cell);
}

constexpr unsigned GrayAndBackground = pf::cellmask::ChangeGray | pf::cellmask::ChangeBackground;

// A tool shows itself pressed in by its pressed-in icon; a tool without an icon (one with only a
// title) would show nothing by its contents, and shows itself lit instead.
unsigned pressedIn(const pf::ButtonCell& cell)
{
    return cell.image() ? pf::cellmask::Contents : GrayAndBackground;
}

// A white bezel over the whole image with the icon one point right and down.
void drawPressedIn(pf::Image& into, pf::Image& icon)
{
    pf::Size size = into.size();
    into.lockFocus();
    pf::Rect r{{0, 0}, size};
    pf::drawWhiteBezel(r, r);
    icon.compositeToPoint({1, -1}, pf::CompositingOperation::SourceOver);
    into.unlockFocus();
}

} // namespace

// The tools matrix.

pf::Class& ZCCanvasToolsMatrix::classObject()
{
    static pf::Class& c = []() -> pf::Class& {
        pf::Class& c
            = pf::Class::define<ZCCanvasToolsMatrix>("ZCCanvasToolsMatrix", pf::Matrix::classObject());
        c.addMethod("awakeFromNib", &ZCCanvasToolsMatrix::awakeFromNib);
        return c;
    }();
    return c;
}

// Builds a tools matrix that takes the place of a plain one, with the same settings and the very
// same cells, so that tags, icons and titles carry over. If the plain matrix is in a view, the new
// one is swapped in for it.
pf::Ref<ZCCanvasToolsMatrix> ZCCanvasToolsMatrix::fromMatrix(pf::Matrix& plain)
{
    pf::Ref<ZCCanvasToolsMatrix> m = pf::make<ZCCanvasToolsMatrix>();
    m->setFrame(plain.frame());
    m->setMode(plain.mode());
    // A prototype takes precedence over a cell class. Either has to be set before renewRows(),
    // which fills the new matrix with cells made from it.
    if (plain.prototype())
        m->setPrototype(plain.prototype());
    else if (const pf::Class* cls = plain.cellClass())
        m->setCellClass(*cls);
    m->setTarget(plain.target());
    m->setAction(plain.action());
    m->setDoubleAction(plain.doubleAction());
    m->setErrorAction(plain.errorAction());
    m->setBackgroundColor(plain.backgroundColor());
    m->setCellBackgroundColor(plain.cellBackgroundColor());
    m->setCellSize(plain.cellSize());
    m->setIntercellSpacing(plain.intercellSpacing());
    m->setAllowsEmptySelection(plain.allowsEmptySelection());
    m->setSelectionByRect(plain.isSelectionByRect());
    m->setAutosizesCells(plain.autosizesCells());
    m->renewRows(plain.numberOfRows(), plain.numberOfColumns());
    std::vector<pf::Ref<pf::Cell>> cells = plain.cells();
    int columns = plain.numberOfColumns();
    for (int r = 0; r < plain.numberOfRows(); ++r)
        for (int c = 0; c < columns; ++c) {
            // The cells come row by row: with 3 columns, row 1 and column 2 is index 5.
            pf::Cell& cell = *cells[static_cast<std::size_t>(r * columns + c)];
            createAltIcon(cell);
            m->putCell(cell, r, c);
        }
    // Selected once the cells are in place, since putting in a cell replaces the one that was
    // there.
    if (plain.selectedCell())
        m->selectCellAtRow(plain.selectedRow(), plain.selectedColumn());
    if (plain.superview())
        swapInView(plain, *m);
    return m;
}

void ZCCanvasToolsMatrix::awakeFromNib()
{
    // A tools matrix that comes straight from a nib does not pass through fromMatrix(), so its
    // cells get their pressed-in icons here.
    for (const pf::Ref<pf::Cell>& cell : cells())
        createAltIcon(*cell);
}

// Gives a button the image it shows while pressed in. A button without an icon is set to light up
// instead, and a cell that is not a button is left alone.
void ZCCanvasToolsMatrix::createAltIcon(pf::Cell& cell)
{
    pf::ButtonCell* button = buttonCell(&cell);
    pf::Image* icon = cell.image();
    if (button && !icon) {
        // Lit while it is the tool in use, from the first time the tools are shown.
        button->setShowsStateBy(GrayAndBackground);
        button->setHighlightsBy(GrayAndBackground);
    }
    if (!button || !icon)
        return;
    // The pressed-in image goes by the icon's name with a P added, so an icon named Zoom looks for
    // ZoomP. If there is none, one is drawn from the icon and given that name. An icon without a
    // name has nothing to look up, and its drawn image stays unnamed.
    std::string name = icon->name() + "P";
    pf::Ref<pf::Image> pressed = icon->name().empty() ? nullptr : toolImage(name);
    if (!pressed) {
        pressed = pf::Image::make(icon->size());
        if (!icon->name().empty())
            pressed->setName(name);
        drawPressedIn(*pressed, *icon);
    }
    button->setAlternateImage(pressed.get());
}

// While the base class tracks the mouse, the action changes the view's mode, and the mode notice
// calls selectCellWithTag() on this matrix. The flag makes that call return at once; otherwise the
// cells would be prepared and settled a second time in the middle of the click. The old cell is
// held by reference so that it can still be compared and restored afterwards.
void ZCCanvasToolsMatrix::mouseDown(pf::Event& event)
{
    m_disableSelect = true;
    pf::Ref<pf::Cell> old(selectedCell());
    preOldCell(old.get());
    pf::Matrix::mouseDown(event);
    postOldCell(old.get());
    m_disableSelect = false;
}

bool ZCCanvasToolsMatrix::selectCellWithTag(int tag)
{
    if (m_disableSelect)
        return false;
    pf::Ref<pf::Cell> old(selectedCell());
    preOldCell(old.get());
    bool found = pf::Matrix::selectCellWithTag(tag);
    // When the same tool is chosen again the selection does not move, so the old cell is drawn
    // here to show the pressed-in look that preOldCell() gave it.
    if (old && selectedCell() == old.get())
        drawCell(*old);
    postOldCell(old.get());
    return found;
}

// Runs before a selection and sets the current tool to look pressed in, which is how it should
// appear if it turns out to be chosen again. If another tool is chosen, postOldCell() takes this
// back. A tool with tag 0 is skipped and so has no sticky look.
void ZCCanvasToolsMatrix::preOldCell(pf::Cell* cell)
{
    pf::ButtonCell* button = buttonCell(cell);
    if (!button || button->tag() == 0)
        return;
    // Setting these attributes may ask the matrix to redraw the cell, and drawCell() and
    // updateCell() drop such requests while the flag is set.
    m_disableDrawCell = true;
    button->setShowsStateBy(pressedIn(*button));
    button->setHighlightsBy(pressedIn(*button));
    m_disableDrawCell = false;
}

// Settles the looks after a selection. The same cell as before means the tool was chosen twice and
// is now sticky, and it keeps the pressed-in look. Otherwise the old tool goes back to being lit
// when on, and the new one is lit when on but pressed in while the mouse is down on it, ready for
// a second click.
void ZCCanvasToolsMatrix::postOldCell(pf::Cell* old)
{
    m_disableDrawCell = true;
    pf::Cell* now = selectedCell();
    if (now && now == old) {
        m_sticky = true;
    } else {
        m_sticky = false;
        if (pf::ButtonCell* button = buttonCell(old)) {
            button->setShowsStateBy(GrayAndBackground);
            button->setHighlightsBy(GrayAndBackground);
        }
        if (pf::ButtonCell* button = buttonCell(now); button && button->tag() != 0) {
            button->setShowsStateBy(GrayAndBackground);
            button->setHighlightsBy(pressedIn(*button));
        }
    }
    m_disableDrawCell = false;
}

// A tool that is already selected needs no work unless the mode has become sticky. In that case
// selecting it again is the point: postOldCell() then sees the same cell twice and records it as
// sticky.
void ZCCanvasToolsMatrix::setGraphicsMode(int mode, bool sticky)
{
    if (!sticky && mode == selectedTag())
        return;
    if (window() && window()->contentView())
        selectCellWithTag(mode);
}

std::string ZCCanvasToolsMatrix::shapeIconName(std::string_view shapeName)
{
    static const std::unordered_map<std::string_view, std::string_view> icons{
        {"Rectangle", "zcct_sticky_Square"},
        {"Circle", "zcct_sticky_Circle"},
        {"Cylinder", "zcct_sticky_Cylinder"},
        {"Diamond", "zcct_sticky_Diamond"},
        {"Hexagon", "zcct_sticky_Hex"},
        {"Horizontal Arrow", "zcct_sticky_ArrowRight"},
        {"Horizontal Triangle", "zcct_sticky_TriangleLeft"},
        {"Parallel Lines", "zcct_sticky_SquareOpen"},
        {"Parallelogram", "zcct_sticky_Pgram"},
        {"Rounded Rectangle", "zcct_sticky_SquareRounded"},
        {"Vertical Arrow", "zcct_sticky_ArrowDown"},
        {"Vertical Triangle", "zcct_sticky_TriangleUp"},
    };
    // A shape that is not in the table gets the square.
    auto found = icons.find(shapeName);
    return std::string(found == icons.end() ? "zcct_sticky_Square" : found->second);
}

std::string ZCCanvasToolsMatrix::currentShapeIcon() const
{
    return shapeIconName(m_currentShapeName);
}

// Makes the Create tool show the default shape. The images are created and given to the cell the
// first time; after that the new icon is drawn into the same images, so the cell needs a redraw
// and no new images.
void ZCCanvasToolsMatrix::changeShapeIcon(SHShape& shape)
{
    if (shape.shapeName() == m_currentShapeName)
        return;
    m_currentShapeName = shape.shapeName();
    if (!m_shapeImage)
        createShapeImages();
    else
        drawShapeImages();
    pf::ButtonCell* tool = buttonCell(cellWithTag(ZCMode::Create));
    if (!tool)
        return;
    // In plain use the tool is drawn lit, and its highlight then goes back to the pressed-in icon
    // for the next click. A sticky or unselected tool is drawn as it stands.
    if (selectedCell() == tool && !m_sticky) {
        tool->setHighlightsBy(GrayAndBackground);
        drawCell(*tool);
        tool->setHighlightsBy(pf::cellmask::Contents);
    } else {
        drawCell(*tool);
    }
}

void ZCCanvasToolsMatrix::createShapeImages()
{
    m_shapeImage = pf::Image::make(cellSize());
    m_shapeImageP = pf::Image::make(cellSize());
    drawShapeImages();
    if (pf::ButtonCell* tool = buttonCell(cellWithTag(ZCMode::Create))) {
        tool->setImage(m_shapeImage.get());
        tool->setAlternateImage(m_shapeImageP.get());
    }
}

void ZCCanvasToolsMatrix::drawShapeImages()
{
    pf::Ref<pf::Image> icon = toolImage(currentShapeIcon());
    if (!icon || !m_shapeImage)
        return;
    m_shapeImage->lockFocus();
    // Copy replaces all that was there, transparent parts included; drawing over it would leave
    // the previous shape showing around the new one.
    icon->compositeToPoint({0, 0}, pf::CompositingOperation::Copy);
    m_shapeImage->unlockFocus();
    drawPressedIn(*m_shapeImageP, *icon);
}

void ZCCanvasToolsMatrix::drawCell(pf::Cell& cell)
{
    if (!m_disableDrawCell)
        pf::Matrix::drawCell(cell);
}

void ZCCanvasToolsMatrix::updateCell(pf::Cell& cell)
{
    if (!m_disableDrawCell)
        pf::Matrix::updateCell(cell);
}

// The view with tools.

pf::Class& ZCCanvasViewWithTools::classObject()
{
    static pf::Class& c = []() -> pf::Class& {
        pf::Class& c
            = pf::Class::define<ZCCanvasViewWithTools>("ZCCanvasViewWithTools", ZCCanvasView::classObject());
        c.addMethod("changeMode:", &ZCCanvasViewWithTools::changeMode);
        c.addMethod("changeFontColor:", &ZCCanvasViewWithTools::changeFontColor);
        c.addMethod("validateMenuItem:", &ZCCanvasViewWithTools::validateMenuItem);
        // Runs once, with the registration of the class, which is when the zoom limits are read.
        initializeDefaults();
        return c;
    }();
    return c;
}

void ZCCanvasViewWithTools::initializeDefaults()
{
    pf::UserDefaults& defaults = pf::UserDefaults::standard();
    pf::Ref<pf::MutableDictionary> registered = pf::MutableDictionary::make();
    registered->setObject(pf::String::make("0.25"), "MinZoom");
    registered->setObject(pf::String::make("4.0"), "MaxZoom");
    // Registered values are a fallback for keys the user has not set, so a stored MinZoom of 0.1
    // is read below in place of 0.25.
    defaults.registerDefaults(*registered);
    g_zoomMin = defaults.floatForKey("MinZoom");
    g_zoomMax = defaults.floatForKey("MaxZoom");
}

float ZCCanvasViewWithTools::zoomMin()
{
    return g_zoomMin;
}

float ZCCanvasViewWithTools::zoomMax()
{
    return g_zoomMax;
}

void ZCCanvasViewWithTools::setZoomMin(float value)
{
    // A minimum of zero or less would let through factors that cannot scale a view, so it falls
    // back to 0.25. The result is also written to the user's defaults and applies to later runs.
    g_zoomMin = value > 0 ? value : 0.25f;
    pf::UserDefaults::standard().setFloat(g_zoomMin, "MinZoom");
}

void ZCCanvasViewWithTools::setZoomMax(float value)
{
    g_zoomMax = value;
    pf::UserDefaults::standard().setFloat(g_zoomMax, "MaxZoom");
}

void ZCCanvasViewWithTools::setTools(pf::Matrix* matrix)
{
    // Exactly a plain matrix is replaced by a tools matrix; one of a subclass, ZCCanvasToolsMatrix
    // included, is used as it is. Class objects are unique, so comparing addresses is enough.
    // After this call the matrix in the window may be another object than the one passed in.
    if (matrix && &matrix->objectClass() == &pf::Matrix::classObject())
        m_tools = ZCCanvasToolsMatrix::fromMatrix(*matrix);
    else
        m_tools = matrix;
    if (!m_tools)
        return;
    m_tools->setTarget(this);
    m_tools->setAction(pf::Selector("changeMode:"));
    // Brings the new matrix in line with the mode already in use, and then with the default shape,
    // instead of waiting for the next change.
    cvModeDidChangeTo(*this, canvasMode(), isStickyMode());
    if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&canvasViewData().defaultSymbol()))
        if (auto* m = dynamic_cast<ZCCanvasToolsMatrix*>(m_tools.get()))
            m->changeShapeIcon(symbol->shape());
}

void ZCCanvasViewWithTools::changeMode(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    if (!matrix)
        return;
    int tag = matrix->selectedTag();
    // Takes the focus away from a text being edited before the mode changes. setGraphicsMode()
    // does so itself for Connect and Create alone, and Text mode leaves the focus where it is.
    if (tag != ZCMode::Text)
        if (pf::Window* w = window(); w && w->firstResponder() != this)
            w->makeFirstResponder(this);
    setGraphicsMode(tag);
}

void ZCCanvasViewWithTools::changeFontColor(pf::Object* sender)
{
    changeText(pf::Selector("changeFontColor:"), sender);
}

void ZCCanvasViewWithTools::applyFontPanel(const std::function<void()>& apply)
{
    // The edits of the colour and of the font, each started in this view, are its parts.
    pf::Ref change = pf::make<CMMultipleChange>();
    // Edits that apply() makes are gathered in the one change until the scope ends, so a font and
    // a colour chosen together form a single change.
    CMChangeScope scope(*change, this);
    apply();
    scope.end();
}

namespace {

// Whether a run of the text (the field editor's while it is edited) differs from the first in what
// `differs` compares.
template <class Differs> bool runsDiffer(const ZCTextThing& text, Differs differs)
{
    const std::optional<pf::RichText>& runs = text.runData();
    const pf::RichText* shown = text.isEditing() ? &text.fieldEditor()->contents() : runs ? &*runs : nullptr;
    // Text without characters has nothing to compare, and front() below needs at least one run.
    if (!shown || !shown->length())
        return false;
    const auto& all = shown->attributes().runs();
    // Comparing with the first run is enough: if none differs from it, they are all alike. Runs in
    // red, red and blue differ at the third.
    return std::any_of(
        all.begin(), all.end(), [&](const auto& run) { return differs(all.front().value, run.value); });
}

pf::Font& fontIsMultiple(const ZCTextThing& text, bool& several)
{
    several = runsDiffer(
        text, [](const pf::TextAttributes& a, const pf::TextAttributes& b) { return a.font != b.font; });
    return text.firstFont();
}

pf::Color& colorIsMultiple(const ZCTextThing& text, bool& several)
{
    several = runsDiffer(text, [](const pf::TextAttributes& a, const pf::TextAttributes& b) {
        // Compared by value, so two colour objects for the same red count as one colour.
        return !pf::isEqual(a.color.get(), b.color.get());
    });
    return text.firstColor();
}

} // namespace

// A graphic that does not tell the font and colour of its text itself is told by the text it
// carries, if any: a text graphic's, a labelled line's label.
pf::Font* ZCCanvasViewWithTools::selFontIsMultiple(bool& isMultiple)
{
    // Returns the font of the first graphic that has one to tell, or null if none does. The flag
    // is set to true when fonts differ and is not otherwise written, so the caller has to start it
    // at false. Whether anything has answered is kept apart from the font itself, because a
    // graphic may answer null.
    pf::Font* first = nullptr;
    bool answered = false;
    for (const pf::Ref<ZCGraphic>& g : selectedGraphics()) {
        auto* source = dynamic_cast<ZISelectionFont*>(g.get());
        ZCTextThing* text = source ? nullptr : ZCGraphicText(*g);
        if (!source && !text)
            continue;
        bool several = false;
        pf::Font* font = source ? source->selFontIsMultiple(several) : &fontIsMultiple(*text, several);
        if (!answered)
            first = font, answered = true;
        // One difference settles the matter: with graphics in fonts A, A, B and C the loop stops
        // at B and still returns A.
        if (several || font != first) {
            isMultiple = true;
            break;
        }
    }
    return first;
}

// Works like selFontIsMultiple(), except that black is returned when no selected graphic has a
// colour to tell.
pf::Ref<pf::Color> ZCCanvasViewWithTools::selColorIsMultiple(bool& isMultiple)
{
    pf::Ref<pf::Color> first;
    bool answered = false;
    for (const pf::Ref<ZCGraphic>& g : selectedGraphics()) {
        auto* source = dynamic_cast<ZASelectionColor*>(g.get());
        ZCTextThing* text = source ? nullptr : ZCGraphicText(*g);
        if (!source && !text)
            continue;
        bool several = false;
        pf::Ref<pf::Color> color = source ? source->selColorIsMultiple(several)
                                          : pf::Ref<pf::Color>(&colorIsMultiple(*text, several));
        if (!answered)
            first = color, answered = true;
        if (several || !pf::isEqual(color.get(), first.get())) {
            isMultiple = true;
            break;
        }
    }
    return answered ? first : pf::Ref<pf::Color>(pf::Color::black());
}

float ZCCanvasViewWithTools::cvWillZoomTo(ZCCanvasView&, float requested)
{
    // With limits of 0.25 and 4, a request for 10 gives 4 and one for 0.1 gives 0.25. The maximum
    // is applied last and wins if the limits ever cross.
    return std::min(std::max(requested, zoomMin()), zoomMax());
}

void ZCCanvasViewWithTools::cvDidZoom(ZCCanvasView&)
{
    // Tells the view two levels up, if it answers to updateZoom, so that a display of the zoom
    // there can follow. Other surroundings are left alone.
    pf::View* enclosing = superview() ? superview()->superview() : nullptr;
    static const pf::Selector updateZoom("updateZoom");
    if (enclosing && enclosing->respondsTo(updateZoom))
        enclosing->perform(updateZoom);
}

void ZCCanvasViewWithTools::cvModeDidChangeTo(ZCCanvasView&, int mode, bool sticky)
{
    // A tools matrix decides for itself whether to select again; for another matrix the same rule
    // is applied here. When the change came from a click, the tag is already selected and nothing
    // happens unless the mode is sticky.
    if (auto* m = dynamic_cast<ZCCanvasToolsMatrix*>(m_tools.get()))
        m->setGraphicsMode(mode, sticky);
    else if (m_tools && (sticky || mode != m_tools->selectedTag()))
        m_tools->selectCellWithTag(mode);
}

// A delegate that adopts ZCCanvasViewDelegate takes over completely: the tool's icon is updated
// here when there is no such delegate.
void ZCCanvasViewWithTools::notifyDelegateDefaultShapeDidChange()
{
    if (dynamic_cast<ZCCanvasViewDelegate*>(delegate())) {
        ZCCanvasView::notifyDelegateDefaultShapeDidChange();
        return;
    }
    if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&canvasViewData().defaultSymbol()))
        if (auto* m = dynamic_cast<ZCCanvasToolsMatrix*>(m_tools.get()))
            m->changeShapeIcon(symbol->shape());
}

// Selection queries.

int ZCCanvasViewWithTools::selectedUnlockedCount() const
{
    int n = 0;
    for (const pf::Ref<ZCGraphic>& g : selectedGraphics())
        n += !g->isLocked();
    return n;
}

int ZCCanvasViewWithTools::selectedGroupsCount() const
{
    int n = 0;
    for (const pf::Ref<ZCGraphic>& g : selectedGraphics())
        n += dynamic_cast<ZCGroup*>(g.get()) != nullptr;
    return n;
}

// Index 0 of the graphics list is the front, so the command is of use unless the last selected
// graphic is already there. back() needs a non-empty selection, and canLock() is the test that has
// to rule out an empty one.
bool ZCCanvasViewWithTools::canBringToFront() const
{
    ZCCanvas* c = canvas();
    if (!c || !canLock() || c->graphicsList().count() == 0)
        return false;
    return &c->graphicsList().objectAtIndex(0) != selectedGraphics().back().get();
}

// The counterpart for the back: compares the end of the list with the first selected graphic,
// under the same conditions.
bool ZCCanvasViewWithTools::canSendToBack() const
{
    ZCCanvas* c = canvas();
    if (!c || !canLock() || c->graphicsList().count() == 0)
        return false;
    return &c->graphicsList().objectAtIndex(c->graphicsList().count() - 1)
        != selectedGraphics().front().get();
}

// A locked canvas rules this out altogether; otherwise one locked graphic in the selection is
// enough.
bool ZCCanvasViewWithTools::canUnlock() const
{
    ZCCanvas* c = canvas();
    if (!c || c->isLocked())
        return false;
    for (const pf::Ref<ZCGraphic>& g : selectedGraphics())
        if (g->isLocked())
            return true;
    return false;
}

bool ZCCanvasViewWithTools::canAlign() const
{
    int n = 0;
    for (const pf::Ref<ZCGraphic>& g : selectedGraphics())
        n += !g->isLocked() && g->willAlign();
    // Alignment needs a second graphic to align with, so two unlocked ones that take part in
    // aligning are the least.
    return n >= 2;
}

// Decides from the name of the item's action whether it is enabled and, for some, what its title
// says. Items without an action, and actions not named here, are enabled, so a new command that
// depends on the selection needs an entry.
bool ZCCanvasViewWithTools::validateMenuItem(pf::MenuItem* menuItem)
{
    if (!menuItem)
        return true;
    pf::MenuItem& item = *menuItem;
    if (!item.action())
        return true;
    const std::string& action = item.action()->name();
    auto is = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view n : names)
            if (action == n)
                return true;
        return false;
    };
    // A title that toggles is only set when it differs.
    auto title = [&](std::string_view english) {
        std::string t = localized(english);
        if (item.title() != t)
            item.setTitle(t);
    };
    ZCCanvas* c = canvas();
    // In a palette that is not being edited, the commands that select graphics are turned off.
    bool uneditablePalette = c && c->isPalette() && !isPaletteEditable();
    if (is({"lock:", "delete:", "alignToGrid:", "sizeToGrid:", "centerText:", "leftJustifyText:",
            "rightJustifyText:", "fullJustifyText:", "alignRight:", "alignCenter:", "alignLeft:",
            "cleanUpHierarchical:", "cleanUpSymmetrical:", "cleanUpCircular:", "cleanUpOrthogonal:",
            "pasteSymbolStyle:", "unscript:", "subscript:", "superscript:", "underline:"}))
        return canLock();
    // Cutting both removes and copies, so both have to be possible.
    if (action == "cut:")
        return canLock() && canCopy();
    if (action == "copy:")
        return canCopy();
    if (action == "paste:")
        return canPaste();
    if (action == "bringToFront:")
        return canBringToFront();
    if (action == "sendToBack:")
        return canSendToBack();
    if (action == "group:")
        return canGroup();
    if (action == "ungroup:")
        return canUngroup();
    if (is({"deselectAll:", "changeAspectRatio:"}))
        return !hasEmptySelection();
    if (is({"alignRow:", "alignColumn:", "alignHorizontal:", "alignVertical:"}))
        return canAlign();
    if (action == "unlock:")
        return canUnlock();
    if (action == "print:")
        return c && c->graphicsList().count() > 0;
    // Offered while something is still unselected: with 5 graphics and 4 selected it is enabled,
    // with all 5 selected it is not.
    if (action == "selectAll:")
        return !uneditablePalette && c && c->graphicsList().count() > selectedGraphics().size();
    if (action == "selectCustom:")
        return !uneditablePalette;
    if (action == "toggleShowGrid:") {
        // The title names what the command will do next, not the present state: a visible grid
        // gives Hide Grid.
        title(canvasViewData().isGridVisible() ? "Hide Grid" : "Show Grid");
        return true;
    }
    if (action == "toggleSnapToGrid:") {
        title(grid().isGridEnabled() ? "Turn Grid Snap Off" : "Turn Grid Snap On");
        return true;
    }
    if (action == "saveStyle:") {
        pf::Window* w = window();
        // The title follows the focus, naming the text style while a text is being edited; whether
        // the item is enabled depends on the selection in either case.
        item.setTitle(
            localized(w && dynamic_cast<pf::Text*>(w->firstResponder()) ? "Save Text Style" : "Save Style"));
        return !hasEmptySelection();
    }
    if (action == "copyStyle:") {
        item.setTitle(localized("Copy Style"));
        return canCopyStyle();
    }
    if (action == "pasteStyle:") {
        item.setTitle(localized("Paste Style"));
        return canPasteStyle();
    }
    if (action == "setPageBreaksVisible:") {
        item.setTitle(localized(canvasViewData().pageBreaks() ? "Hide Page Breaks" : "Show Page Breaks"));
        return true;
    }
    return true;
}
