/*
 * Keeps the ordered graphics of a drawing and passes changes on to the views that show it. Views
 * are reached through registered display data, which also receive grid and size changes. Page size
 * and page counts determine the bounds, and a change to them resizes the views a little later
 * through the run loop. The canvas can also take over the contents of another canvas or a
 * snapshot, and it leads spell checking and replacing through its graphics. Loops whose calls may
 * alter a list mostly run over a copy of it.
 */
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCCanvasSimilarObject.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <algorithm>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/RunLoop.h>
#include <unordered_set>

// The class is defined on the first call and then reused. updateViewSize is registered by name
// because updateViewSizeEventually() has the run loop call it by that name.
pf::Class& ZCCanvas::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCCanvas>("ZCCanvas", ZGObject::classObject());
        c.addMethod("updateViewSize", &ZCCanvas::updateViewSize);
        return c;
    }();
    return defined;
}

ZCCanvas::ZCCanvas()
    : m_graphics(pf::make<ZCGraphicsList>())
    , m_objectIdentifier(ZGObjectIdentifier::objectIdentifier())
    , m_grid(pf::make<ZCGrid>())
{
    // Changes to the grid arrive in gridDidChange(), which passes them to the display data.
    m_grid->setDelegate(this);
}

// Graphics may outlive the canvas, for instance when a change still holds them, so their pointer
// back to it is cleared.
ZCCanvas::~ZCCanvas()
{
    for (const pf::Ref<ZCGraphic>& graphic : m_graphics->array())
        graphic->setCanvas(nullptr);
}

pf::Ref<ZCCanvas> ZCCanvas::canvas()
{
    return fromDictionary<ZCCanvas>(nilDictionary());
}

pf::Ref<ZCCanvas> ZCCanvas::canvasWithDictionary(const pf::Dictionary& dictionary)
{
    return fromDictionary<ZCCanvas>(dictionary);
}

// Null asks for a map from the factory instead of leaving none, since archiveDictionary() uses
// m_objectIdentifier without a test.
void ZCCanvas::setObjectIdentifier(ZGObjectIdentifier* map)
{
    m_objectIdentifier = map ? pf::Ref<ZGObjectIdentifier>(map) : ZGObjectIdentifier::objectIdentifier();
}

void ZCCanvas::reassignUniqueID()
{
    for (const pf::Ref<ZCGraphic>& graphic : std::vector(m_graphics->array()))
        graphic->reassignUniqueID();
}

void ZCCanvas::insertGraphic(ZCGraphic& graphic, std::size_t index)
{
    m_graphics->insertObject(graphic, index);
    graphic.invalidateExtendedBounds();
}

void ZCCanvas::removeGraphic(ZCGraphic& graphic)
{
    // The views, the dependents and the list may hold the last references, so the graphic is kept
    // alive to the end. The views let go of it and its area is invalidated while it is still in
    // the list.
    pf::Ref protect{graphic};
    eachView([&](ZCCanvasDisplayer& view) { view.doRemoveGraphic(graphic); });
    graphic.invalidateExtendedBounds();
    // The index answers with one lookup whether the graphic is a dependent, so the list is
    // searched only when there is something to erase. Both must change together.
    if (m_dependentIndex.erase(&graphic))
        std::erase_if(m_dependents, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == &graphic; });
    m_graphics->removeObject(graphic);
}

// The index applies to the list without the graphic: in A, B, C, moving A to 1 gives B, A, C. The
// removal is a full one, so views are told of it and the graphic ceases to be a dependent.
void ZCCanvas::moveGraphic(ZCGraphic& graphic, std::size_t index)
{
    pf::Ref protect{graphic};
    removeGraphic(graphic);
    insertGraphic(graphic, index);
}

void ZCCanvas::saved()
{
    for (const pf::Ref<ZCGraphic>& graphic : std::vector(m_graphics->array()))
        graphic->saved();
}

// The vector keeps the order of arrival and holds the references, while the index keeps out
// duplicates: adding a graphic twice leaves one entry.
void ZCCanvas::addDependentGraphic(ZCGraphic* graphic)
{
    if (!graphic)
        return;
    m_hasDependents = true;
    if (m_dependentIndex.insert(graphic).second)
        m_dependents.emplace_back(graphic);
}

// m_hasDependents is left as it was, so it does not tell whether the list holds anything now.
void ZCCanvas::emptyDependents()
{
    m_dependents.clear();
    m_dependentIndex.clear();
}

std::vector<pf::Ref<ZCGraphic>> ZCCanvas::dependents() const
{
    return m_dependents;
}

void ZCCanvas::addDisplayData(ZCDisplayData& data)
{
    m_displayData.emplace_back(&data);
}

void ZCCanvas::removeDisplayData(ZCDisplayData& data)
{
    pf::Ref protect{data};
    // The current view must not outlive its registration: graphics would ask a view that is gone.
    if (data.displayView() && data.displayView() == currentDisplayView())
        setCurrentDisplayView(nullptr);
    std::erase_if(m_displayData, [&](const pf::Ref<ZCDisplayData>& d) { return d.get() == &data; });
}

ZCCanvasDisplayer* ZCCanvas::currentDisplayView() const
{
    return m_currentViewObject ? m_currentView : nullptr;
}

// Both fields must be set together, because currentDisplayView() gives out the plain pointer only
// while m_currentViewObject is set.
void ZCCanvas::setCurrentDisplayView(ZCCanvasDisplayer* view)
{
    m_currentView = view;
    m_currentViewObject = view ? &view->displayerObject() : nullptr;
}

// Display data without a view are passed over. The copied list holds references, so data removed
// during the loop stay valid until it ends.
template <class F> void ZCCanvas::eachView(F action) const
{
    // A view may register or remove display data while it is told.
    std::vector<pf::Ref<ZCDisplayData>> list = m_displayData;
    for (const pf::Ref<ZCDisplayData>& data : list)
        if (ZCCanvasDisplayer* view = data->displayView())
            action(*view);
}

void ZCCanvas::invalidateRect(const pf::Rect& rect)
{
    eachView([&](ZCCanvasDisplayer& view) { view.doInvalidateRect(rect); });
}

void ZCCanvas::drawInvalid()
{
    eachView([](ZCCanvasDisplayer& view) { view.doDrawInvalid(); });
}

void ZCCanvas::disableDrawInvalid()
{
    eachView([](ZCCanvasDisplayer& view) { view.doDisableDrawInvalid(); });
}

void ZCCanvas::reenableDrawInvalid()
{
    eachView([](ZCCanvasDisplayer& view) { view.doReenableDrawInvalid(); });
}

void ZCCanvas::updateViewSize()
{
    for (const pf::Ref<ZCDisplayData>& data : std::vector(m_displayData))
        data->updateViewSize();
}

// A pending request is cancelled before a new one is made, so setting the page size and both page
// counts in a row leads to one resize, not three.
void ZCCanvas::updateViewSizeEventually()
{
    pf::RunLoop& loop = pf::RunLoop::current();
    loop.cancelPreviousPerformRequests(*this, "updateViewSize", nullptr);
    loop.performSelector(*this, "updateViewSize", nullptr, 0.001);
}

void ZCCanvas::gridDidChange(ZCGrid& grid)
{
    for (const pf::Ref<ZCDisplayData>& data : std::vector(m_displayData))
        data->gridDidChange(grid);
}

void ZCCanvas::setPageSize(pf::Size size)
{
    m_pageSize = size;
    updateViewSizeEventually();
}

// A count out of range moves to the nearest limit: 0 becomes 1 and anything above MaxPages becomes
// MaxPages. Reading an archive differs, as there a count that is too large becomes 1.
void ZCCanvas::setHorizontalPages(int count)
{
    m_horizontalPages = std::clamp(count, 1, MaxPages);
    updateViewSizeEventually();
}

void ZCCanvas::setVerticalPages(int count)
{
    m_verticalPages = std::clamp(count, 1, MaxPages);
    updateViewSizeEventually();
}

// Pages of 600 by 800, two across and three down, give bounds of 1200 by 2400 from the origin.
pf::Rect ZCCanvas::bounds() const
{
    return {{0, 0}, {m_pageSize.width * m_horizontalPages, m_pageSize.height * m_verticalPages}};
}

void ZCCanvas::setIsLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    invalidateRect(bounds());
}

void ZCCanvas::setDefaultFont(pf::Font* font)
{
    m_defaultFont = font;
}

// The source may be this canvas's own list, so its references are copied out before the list is
// emptied. They also keep the graphics alive in between.
void ZCCanvas::takeGraphicsFrom(const ZCGraphicsList& source)
{
    pf::Ref protect{source};
    std::vector<pf::Ref<ZCGraphic>> graphics = source.array();
    m_graphics->removeAllObjects();
    for (const pf::Ref<ZCGraphic>& graphic : graphics)
        m_graphics->addObject(*graphic);
}

// Accepts a canvas or a ZCCanvasSimilarObject; anything else raises an exception before a value
// has changed. A snapshot without a graphics list empties the canvas. Palette, lock and grid are
// not taken over.
void ZCCanvas::copyValuesFrom(const pf::Object& source)
{
    if (auto* canvas = dynamic_cast<const ZCCanvas*>(&source)) {
        setDefaultFont(canvas->defaultFont());
        takeGraphicsFrom(canvas->graphicsList());
        m_pageSize = canvas->pageSize();
        m_verticalPages = std::max(canvas->verticalPages(), 1);
        m_horizontalPages = std::max(canvas->horizontalPages(), 1);
    } else if (auto* snapshot = dynamic_cast<const ZCCanvasSimilarObject*>(&source)) {
        setDefaultFont(snapshot->defaultFont());
        if (snapshot->graphicsList())
            takeGraphicsFrom(*snapshot->graphicsList());
        else
            m_graphics->removeAllObjects();
        m_pageSize = snapshot->pageSize();
        m_verticalPages = std::max(snapshot->verticalPages(), 1);
        m_horizontalPages = std::max(snapshot->horizontalPages(), 1);
    } else {
        pf::raise(pf::InvalidArgumentException, "A canvas cannot take its values from %@", &source);
    }
    updateViewSizeEventually();
}

namespace {

const pf::Font* snapshotFont(const pf::Object& state)
{
    if (auto* canvas = dynamic_cast<const ZCCanvas*>(&state))
        return canvas->defaultFont();
    if (auto* snapshot = dynamic_cast<const ZCCanvasSimilarObject*>(&state))
        return snapshot->defaultFont();
    return nullptr;
}

} // namespace

// Fonts are compared by identity, so two separate font objects count as a style change even if
// they look alike. States of an unknown type both give null and so get the plain name.
std::string ZCCanvas::undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const
{
    return pf::localized(snapshotFont(before) == snapshotFont(after) ? "Undo" : "Undo Text Style Change");
}

std::string ZCCanvas::redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const
{
    return pf::localized(snapshotFont(before) == snapshotFont(after) ? "Redo" : "Redo Text Style Change");
}

// Bit 1 of the flags sets the direction: forward from the first graphic with text if set, backward
// from the last if clear. If bit 2 is set the canvas declines at once. The graphic at the far end
// gets the full flags and its answer is final, while those before it get only the direction: with
// flags 5 they are passed 1 and the last one 5.
bool ZCCanvas::checkSpelling(bool spell, pf::Object* text, bool ignoreCase, bool regex, int flags)
{
    if (flags & 2)
        return false;
    ZCGraphic* first = m_graphics->firstGraphicWithText();
    if (!first)
        return false;
    ZCGraphic* last = m_graphics->lastGraphicWithText();
    bool forward = flags & 1;
    ZCGraphic* current = forward ? first : last;
    ZCGraphic* stop = forward ? last : first;
    // Stops after every candidate was asked once, even when the stop graphic is never reached.
    std::unordered_set<const ZCGraphic*> visited;
    while (current && visited.insert(current).second) {
        pf::Ref protect{*current};
        auto* findable = dynamic_cast<ZCFindable*>(current);
        if (current == stop)
            return findable && findable->checkSpelling(spell, text, ignoreCase, regex, flags);
        if (findable && findable->checkSpelling(spell, text, ignoreCase, regex, flags & 1))
            return true;
        current = forward ? m_graphics->nextGraphicWithText(current)
                          : m_graphics->previousGraphicWithText(current);
    }
    return false;
}

bool ZCCanvas::replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase, bool regex,
    bool onlySearchSelected)
{
    bool replaced = false;
    // Each findable graphic is asked even after one has replaced something, because |= does not
    // cut the evaluation short.
    for (const pf::Ref<ZCGraphic>& graphic : std::vector(m_graphics->array()))
        if (auto* findable = dynamic_cast<ZCFindable*>(graphic.get()))
            replaced |= findable->replaceAll(pattern, replacement, ignoreCase, regex, onlySearchSelected);
    return replaced;
}
