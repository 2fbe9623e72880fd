/*
 * Checks the per-view settings of a canvas: their defaults, how they are read from a dictionary
 * and written to one, and what they do to a view. viewData() builds the object under test from the
 * fixture's canvas and an optional dictionary; StandInView records zooms, frame sizes and flushed
 * rectangles, so effects can be read from its lists. Values reach the data when it is initialised
 * and the view in setDisplayView(), which therefore comes after.
 */
#include "LineFixtures.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <pf/Dictionary.h>
#include <pf/Log.h>
#include <pf/String.h>

namespace {

class DisplayDataTest : public LineTest {
protected:
    pf::Ref<ZCCanvasViewData> viewData(const pf::Dictionary& d = nilDictionary())
    {
        pf::Ref<ZCCanvasViewData> data = pf::make<ZCCanvasViewData>();
        data->initWithCanvas(canvas.get(), d);
        return data;
    }
};

TEST_F(DisplayDataTest, ANewViewDataHasItsDefaultGraphics)
{
    pf::Ref<ZCCanvasViewData> data = viewData();
    EXPECT_EQ(data->zoom(), 1.0f);
    EXPECT_TRUE(data->pageBreaks());
    EXPECT_FALSE(data->isGridVisible());
    EXPECT_EQ(data->defaultSymbol().bounds(), pf::makeRect(20, 20, 60, 30));
    auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&data->defaultSymbol());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(&symbol->shape(), &SHRectangle::instance());
    auto* line = dynamic_cast<ZCLineGraphic*>(&data->defaultLine());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->cornerCount(), 2u);
    EXPECT_EQ(&data->grid(), &canvas->grid());
    EXPECT_EQ(data->defaultsTable().getDefaultValueForKey(ZCRole::Group), &ZCGroup::classObject());
    EXPECT_EQ(data->defaultsTable().getDefaultValueForKey(ZCRole::Vertex), &ZCVertex::classObject());
    EXPECT_EQ(data->defaultsTable().getDefaultValueForKey("9"), nullptr);

    // The count of three shows that settings at their default values, such as zoom 1 and visible
    // page breaks, are left out of the archive.
    pf::Ref<pf::MutableDictionary> archived = data->archiveDictionary();
    EXPECT_EQ(archived->count(), 3u);
    for (const char* key : {"defaultSymbol", "defaultTextSymbol", "defaultLine"})
        EXPECT_NE(archived->objectForKey(key), nullptr) << key;

    pf::Ref<ZCGrid> other = pf::make<ZCGrid>();
    data->setGrid(*other);
    EXPECT_EQ(&data->grid(), &canvas->grid()) << "a canvas with its own grid keeps it";
}

TEST_F(DisplayDataTest, ArchivedDefaultsAreReadWithoutTakingIdentifiersOfTheCanvas)
{
    pf::Ref<ZCGraphic> resident = graphic(pf::makeRect(0, 0, 5, 5));
    pf::Ref<ZCGraphic> model = ZCGraphic::graphicWithCanvas(nullptr);
    model->setBounds(pf::makeRect(1, 2, 3, 4));
    // Gives the archived default the identifier of a graphic already on the canvas. Reading it
    // must leave the lookup answering the resident, even though the default ends up with the same
    // canvas.
    model->setUniqueID(resident->uniqueID());
    pf::Ref<pf::MutableDictionary> saved = model->archiveDictionary();
    saved->setObject(pf::String::make("plain"), "type");
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::make();
    d->setObject(saved, "defaultSymbol");
    d->setObject(pf::String::make("0.5"), "zoom");
    d->setObject(pf::String::make("N"), "pageBreaks");

    pf::Ref<ZCCanvasViewData> data = viewData(*d);
    EXPECT_EQ(data->defaultSymbol().bounds(), pf::makeRect(1, 2, 3, 4));
    EXPECT_EQ(data->defaultSymbol().canvas(), canvas.get());
    EXPECT_EQ(canvas->objectIdentifier().objectForIdentifier(resident->uniqueID()), resident.get());
    EXPECT_EQ(data->zoom(), 0.5f);
    EXPECT_FALSE(data->pageBreaks());
}

TEST_F(DisplayDataTest, TheViewTakesTheStoredZoomAndItsSize)
{
    canvas->setPageSize({612, 792});
    // Two pages side by side make 1224 by 792 at actual size; at zoom 0.5 that is the 612 by 396
    // expected at the end.
    canvas->setHorizontalPages(2);
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::make();
    d->setObject(pf::String::make("2"), "zoom");
    pf::Ref<ZCCanvasViewData> data = viewData(*d);
    pf::Ref<StandInView> view = pf::make<StandInView>();
    data->setDisplayView(view.get());
    EXPECT_EQ(view->zoomedTo, (std::vector<float>{2}));
    EXPECT_EQ(data->zoom(), 1.0f) << "until the view records it again";

    data->setZoom(0.5f);
    EXPECT_EQ(view->frameSizes.size(), 1u) << "setting the zoom neither resizes nor redraws";
    data->updateViewSize();
    EXPECT_EQ(view->frameSizes.back(), (pf::Size{612, 396}));
}

// A zoom that cannot scale a view is read as actual size, with the rest of the settings, and
// logged; so is one the view does not take.
TEST_F(DisplayDataTest, AZoomThatCannotBeRightIsReadAsActualSize)
{
    canvas->setPageSize({612, 792});
    const struct {
        const char* zoom;
        float read;
        bool viewTakes;
        std::vector<float> zoomedTo;
    } cases[] = {
        {"0", 1, true, {}},
        {"-3", 1, true, {}},
        {"nan", 1, true, {}},
        {"inf", 1, true, {}},
        {"1e-30", 1e-30f, false, {}},
        {"2", 2, true, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::make();
        d->setObject(pf::String::make(c.zoom), "zoom");
        d->setObject(pf::String::make("N"), "pageBreaks");
        // Installed before the data is made, because the line may be logged while reading or
        // later, in setDisplayView(). Either way a bad zoom is expected to log one line, not two.
        pf::LogCapture log;
        pf::Ref<ZCCanvasViewData> data = viewData(*d);
        EXPECT_EQ(data->zoom(), c.read);
        EXPECT_FALSE(data->pageBreaks()) << "the rest is read";
        pf::Ref<StandInView> view = pf::make<StandInView>();
        view->takes = c.viewTakes;
        data->setDisplayView(view.get());
        EXPECT_EQ(view->zoomedTo, c.zoomedTo);
        // With no zoom recorded the frame is the page at actual size; zoom 2 doubles both sides,
        // 612 to 1224 and 792 to 1584.
        const pf::Size sized = c.zoomedTo.empty() ? pf::Size{612, 792} : pf::Size{1224, 1584};
        EXPECT_EQ(view->frameSizes.back(), sized);
        EXPECT_EQ(log.lines().size(), c.zoomedTo.empty() ? 1u : 0u);
    }
}

TEST_F(DisplayDataTest, UndoingAGridVisibilityChangeRedrawsOnlyWhenItDiffers)
{
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    // A known visible rectangle makes the flushed area predictable: the change of grid visibility
    // flushes exactly this rectangle, once.
    view->visible = pf::makeRect(0, 0, 50, 40);
    view->hasVisible = true;
    pf::Ref<ZCDisplayData> state = pf::make<ZCDisplayData>();
    state->initWithCanvas(nullptr);
    // The state agrees with the view's data at this point, so copying it must cause no flush and
    // no inspector update.
    view->data->copyValuesFrom(*state);
    EXPECT_TRUE(view->flushed.empty());
    EXPECT_EQ(view->ownGridInspectorUpdates, 0);

    state->setGridHVisible(true);
    view->data->copyValuesFrom(*state);
    EXPECT_TRUE(view->data->isGridHVisible());
    EXPECT_EQ(view->flushed, (std::vector<pf::Rect>{pf::makeRect(0, 0, 50, 40)}));
    EXPECT_EQ(view->ownGridInspectorUpdates, 1);
    EXPECT_EQ(view->data->undoChangeNameForChangeFrom(*state, *state), "Undo View Display Change");

    // The grid flag that is off leaves no key in the archive.
    pf::Ref<pf::MutableDictionary> archived = view->data->archiveDictionary();
    EXPECT_NE(archived->objectForKey("hVisible"), nullptr);
    EXPECT_EQ(archived->objectForKey("vVisible"), nullptr);
}

} // namespace

namespace {

TEST_F(DisplayDataTest, AViewDataReadsBackWhatItWrote)
{
    pf::Ref<ZCCanvasViewData> data = viewData();
    // These settings differ from their defaults, zoom 1, page breaks on and grid off, so one lost
    // in writing or reading would show. The horizontal grid stays off to reveal a mix-up of the
    // two flags.
    data->setZoom(2);
    data->setPageBreaks(false);
    data->setGridVVisible(true);
    data->defaultSymbol().setBounds(pf::makeRect(1, 1, 10, 10));
    dynamic_cast<ZCLineGraphic&>(data->defaultLine()).setHeadType(ZCLineEndType::TwoArrows);

    pf::Ref<ZCCanvasViewData> read = viewData(*data->archiveDictionary());
    EXPECT_EQ(read->zoom(), 2.0f);
    EXPECT_FALSE(read->pageBreaks());
    EXPECT_TRUE(read->isGridVVisible());
    EXPECT_FALSE(read->isGridHVisible());
    EXPECT_EQ(read->defaultSymbol().bounds(), pf::makeRect(1, 1, 10, 10));
    auto& line = dynamic_cast<ZCLineGraphic&>(read->defaultLine());
    EXPECT_EQ(line.headType(), ZCLineEndType::TwoArrows);
    EXPECT_EQ(line.cornerCount(), 2u) << "the default line read back has corners of its own";
}

} // namespace
