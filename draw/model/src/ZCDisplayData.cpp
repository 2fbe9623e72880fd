/*
 * Keeps the settings of one view of a canvas, such as grid visibility, zoom, default graphics and
 * a grid, and converts them to and from dictionaries. The base data ties a canvas to its displayer
 * and sizes the view when either is set; the canvas view data scales that size by the zoom and
 * builds its default graphics from a table of classes by role. initWithCanvas has to run first,
 * because it makes the graphics and the grid that archiving and grid access rely on. Grid changes
 * arrive through the delegate call gridDidChange, which redraws the view.
 */
#include "FiniteNumbers.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <cmath>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Log.h>

// ZCDisplayData

PF_DEFINE_CLASS(ZCDisplayData, ZGObject);

void ZCDisplayData::initWithCanvas(ZCCanvas* canvas)
{
    initWithCanvas(canvas, nilDictionary());
}

void ZCDisplayData::initWithCanvas(ZCCanvas* canvas, const pf::Dictionary& d)
{
    ZGObject::initWithDictionary(d);
    // On a new object no view is attached yet, so the size update that setCanvas triggers ends
    // without doing anything. A subclass can therefore read its zoom after this call.
    setCanvas(canvas);
    m_gridVVisible = boolForKey(d, "vVisible", false);
    m_gridHVisible = boolForKey(d, "hVisible", false);
}

pf::Ref<pf::MutableDictionary> ZCDisplayData::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::withCapacity(2);
    // The defaults here are the ones initWithCanvas reads with. Keep both sides in step, or a
    // setting missing from the dictionary comes back with another value.
    setBool(*d, m_gridHVisible, "hVisible", false);
    setBool(*d, m_gridVVisible, "vVisible", false);
    return d;
}

ZCCanvas* ZCDisplayData::canvas() const
{
    return m_canvas.get();
}

void ZCDisplayData::setCanvas(ZCCanvas* canvas)
{
    m_canvas = canvas;
    updateViewSize();
}

ZCCanvasDisplayer* ZCDisplayData::displayView() const
{
    // m_view is a plain pointer, so it is handed out only while m_viewObject still refers to the
    // displayer's object. Code here asks displayView() for the view and does not read m_view
    // directly.
    return m_viewObject ? m_view : nullptr;
}

void ZCDisplayData::setDisplayView(ZCCanvasDisplayer* view)
{
    m_view = view;
    // Both members change together and before the size update, which looks the view up through
    // displayView().
    m_viewObject = view ? &view->displayerObject() : nullptr;
    updateViewSize();
}

void ZCDisplayData::updateViewSize()
{
    ZCCanvas* canvas = m_canvas.get();
    if (ZCCanvasDisplayer* view = displayView(); view && canvas)
        view->setFrameSize(canvas->bounds().size);
}

void ZCDisplayData::gridDidChange(ZCGrid&)
{
    gridDidChange();
}

void ZCDisplayData::gridDidChange()
{
    ZCCanvasDisplayer* view = displayView();
    if (!view)
        return;
    // Marking the visible part is enough, and drawInvalid then redraws it at once. The inspector
    // is told last, after the view shows the new grid.
    view->invalidateRect(view->visibleRect());
    view->drawInvalid();
    view->sendGridInspectorUpdate();
}

void ZCDisplayData::copyValuesFrom(const pf::Object& source)
{
    // The source must be a ZCDisplayData: a cast to a reference throws std::bad_cast for another
    // type. Equal flags return early, which spares the view a redraw.
    const auto& other = dynamic_cast<const ZCDisplayData&>(source);
    if (other.m_gridHVisible == m_gridHVisible && other.m_gridVVisible == m_gridVVisible)
        return;
    m_gridHVisible = other.m_gridHVisible;
    m_gridVVisible = other.m_gridVVisible;
    gridDidChange();
}

std::string ZCDisplayData::undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return pf::localized("Undo View Display Change");
}

std::string ZCDisplayData::redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return pf::localized("Redo View Display Change");
}

// ZCCanvasViewDefaults

namespace {

// The class of that name once its library has defined it, else the fallback.
const pf::Class& classNamed(std::string_view name, const pf::Class& fallback)
{
    const pf::Class* found = pf::Class::named(name);
    return found ? *found : fallback;
}

} // namespace

ZCCanvasViewDefaults::ZCCanvasViewDefaults()
{
    // Symbols and text symbols share this class, so the lookup by name is done once for both
    // roles.
    const pf::Class& symbol = classNamed("ZCGradedSymbolGraphic", ZCSymbolGraphic::classObject());
    m_table.emplace(ZCRole::Symbol, &symbol);
    m_table.emplace(ZCRole::Line, &classNamed("ZCLabeledLineGraphic", ZCLineGraphic::classObject()));
    m_table.emplace(ZCRole::Group, &ZCGroup::classObject());
    m_table.emplace(ZCRole::Vertex, &ZCVertex::classObject());
    m_table.emplace(ZCRole::TextSymbol, &symbol);
}

PF_DEFINE_CLASS(ZCCanvasViewDefaults, ZGObject);

void ZCCanvasViewDefaults::setDefaultValue(const pf::Class& value, std::string key)
{
    // Replaces an entry that is already there, where emplace would keep the old one. The table
    // stores the address of the class, so the class object must outlive it.
    m_table.insert_or_assign(std::move(key), &value);
}

// Gives null for a role without an entry; callers supply their own fallback class.
const pf::Class* ZCCanvasViewDefaults::getDefaultValueForKey(std::string_view key) const
{
    auto found = m_table.find(key);
    return found == m_table.end() ? nullptr : found->second;
}

// ZCCanvasViewData

ZCCanvasViewData::ZCCanvasViewData() = default;
ZCCanvasViewData::~ZCCanvasViewData() = default;

PF_DEFINE_CLASS(ZCCanvasViewData, ZCDisplayData);

void ZCCanvasViewData::initWithCanvas(ZCCanvas* c, const pf::Dictionary& d)
{
    ZCDisplayData::initWithCanvas(c, d);
    m_pageBreaks = boolForKey(d, "pageBreaks", true);
    // A zoom that cannot scale a view (none, or not a number) would leave it without an area.
    m_zoom = floatForKey(d, "zoom", 1.0f);
    // A zoom of 0 or -2 fails the second test and infinity fails the first. Not-a-number fails
    // both.
    if (!(std::isfinite(m_zoom) && m_zoom > 0)) {
        pf::log("The view's zoom of %g cannot be right: the view shows actual size.", m_zoom);
        m_zoom = 1.0f;
    }
    // Has to exist before the first use of roleClass, which reads it.
    m_defaultsTable = pf::make<ZCCanvasViewDefaults>();

    auto roleClass = [&](std::string_view role, const pf::Class& fallback) -> const pf::Class& {
        const pf::Class* found = m_defaultsTable->getDefaultValueForKey(role);
        return found ? *found : fallback;
    };
    m_defaultSymbol = ZCGraphic::graphicOfClass(
        roleClass(ZCRole::Symbol, ZCSymbolGraphic::classObject()), c, true, nilDictionary());
    // The cast guards against a role class that is not a symbol graphic; such a graphic keeps its
    // own look and just receives the bounds below.
    if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(m_defaultSymbol.get())) {
        symbol->setShape(SHRectangle::instance());
        ZCSymbolStyle& style = symbol->graphicStyle();
        style.setFrameColor(pf::Color::black());
        style.setShadowColor(pf::Color::darkGray());
        style.setFramed(true);
        style.setFilled(true);
    }
    m_defaultSymbol->setBounds(pf::makeRect(20, 20, 60, 30));
    m_defaultTextSymbol = ZCGraphic::graphicOfClass(
        roleClass(ZCRole::TextSymbol, ZCSymbolGraphic::classObject()), c, true, nilDictionary());
    if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(m_defaultTextSymbol.get()))
        symbol->graphicStyle().setFilled(true);
    m_defaultLine = ZCGraphic::graphicOfClass(
        roleClass(ZCRole::Line, ZCLineGraphic::classObject()), c, true, nilDictionary());
    // The default line has two corners of its own. Archived, it names them by identifiers that no
    // canvas resolves, so one read back is given new ones.
    auto giveCorners = [&](ZCGraphic& graphic) {
        auto* line = dynamic_cast<ZCLineGraphic*>(&graphic);
        if (!line)
            return;
        const pf::Class& vertexClass = roleClass(ZCRole::Vertex, ZCVertex::classObject());
        // Adds vertices until there are two, so a line that already has them is left alone. If the
        // role's class does not produce a ZCVertex the loop stops, since it would otherwise run
        // forever.
        while (line->cornerCount() < 2)
            if (pf::Ref<ZCVertex> v
                = pf::dynamicCast<ZCVertex>(ZCGraphic::graphicOfClass(vertexClass, c, true, nilDictionary())))
                line->addCorner(*v);
            else
                break;
    };
    giveCorners(*m_defaultLine);

    // An archived default replaces the built-in one. It is read without a canvas so that its
    // identifier does not take the place of a graphic of the canvas in the canvas's map.
    auto readDefault = [&](std::string_view key, pf::Ref<ZCGraphic>& graphic) {
        // A missing key, a value that is not a dictionary or an unknown graphic class leaves the
        // built-in default in place.
        auto* sub = dynamic_cast<pf::Dictionary*>(objectForKey(d, key, nullptr));
        if (!sub)
            return;
        const pf::Class* graphicClass = ZCGraphic::classForDictionary(*sub);
        if (!graphicClass)
            return;
        pf::Ref<ZCGraphic> read = ZCGraphic::graphicOfClass(*graphicClass, nullptr, false, *sub);
        read->setCanvas(c);
        graphic = read;
    };
    readDefault("defaultSymbol", m_defaultSymbol);
    readDefault("defaultTextSymbol", m_defaultTextSymbol);
    readDefault("defaultLine", m_defaultLine);
    // Needed again because readDefault may have put another line in place. If the built-in line
    // stayed, it has its two corners and nothing happens.
    giveCorners(*m_defaultLine);

    // The grid's keys lie in the same dictionary as the view's, matching addEntriesFromDictionary
    // in archiveDictionary.
    m_grid = ZCGrid::fromDictionary<ZCGrid>(d);
    m_grid->setDelegate(this);
}

pf::Ref<pf::MutableDictionary> ZCCanvasViewData::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCDisplayData::archiveDictionary();
    setBool(*d, m_pageBreaks, "pageBreaks", true);
    setFloat(*d, m_zoom, "zoom", 1.0f);
    d->setObject(m_defaultSymbol->archiveDictionary(), "defaultSymbol");
    d->setObject(m_defaultTextSymbol->archiveDictionary(), "defaultTextSymbol");
    d->setObject(m_defaultLine->archiveDictionary(), "defaultLine");
    ZCCanvas* c = canvas();
    // With a grid of its own the canvas is the one in use, as in grid(), so the view's grid is
    // left out of the archive.
    if (m_grid && !(c && c->hasOwnGrid()))
        d->addEntriesFromDictionary(*m_grid->archiveDictionary());
    return d;
}

void ZCCanvasViewData::setDisplayView(ZCCanvasDisplayer* view)
{
    // This check comes before the view is attached, because attaching it sizes the frame by
    // m_zoom.
    if (view && m_zoom != 1.0f && !view->takesZoom(m_zoom)) {
        pf::log("The view's zoom of %g is not one the view takes: it shows actual size.", m_zoom);
        m_zoom = 1.0f;
    }
    ZCDisplayData::setDisplayView(view);
    if (view && m_zoom != 1.0f) {
        // zoomTo is called with m_zoom back at 1, so the view goes from actual size to the stored
        // zoom instead of finding that zoom already set.
        float stored = m_zoom;
        m_zoom = 1.0f;
        view->zoomTo(stored);
    }
}

void ZCCanvasViewData::updateViewSize()
{
    ZCCanvas* c = canvas();
    ZCCanvasDisplayer* view = displayView();
    if (!c || !view)
        return;
    pf::Size size = c->bounds().size;
    // The frame is the canvas size times the zoom: a canvas of 200 by 100 at zoom 1.5 gets a frame
    // of 300 by 150.
    view->setFrameSize({size.width * m_zoom, size.height * m_zoom});
    view->setSuperviewNeedsDisplay();
}

// Flags the graphics to work out their extended bounds again, as those held so far belong to the
// old zoom. The frame is not resized here; that happens when updateViewSize next runs.
void ZCCanvasViewData::setZoom(float zoom)
{
    m_zoom = zoom;
    if (ZCCanvas* c = canvas())
        for (const pf::Ref<ZCGraphic>& g : c->graphicsList())
            g->setCalcExtendedBound(true);
}

ZCGrid& ZCCanvasViewData::grid() const
{
    ZCCanvas* c = canvas();
    // m_grid is used without a null check, so initWithCanvas must have run if the canvas has no
    // grid of its own.
    return c && c->hasOwnGrid() ? c->grid() : *m_grid;
}

void ZCCanvasViewData::setGrid(ZCGrid& grid)
{
    ZCCanvas* c = canvas();
    // A canvas with its own grid takes precedence, and the grid passed in is then ignored.
    if (c && c->hasOwnGrid())
        return;
    m_grid = pf::Ref<ZCGrid>(&grid);
    m_grid->setDelegate(this);
}
