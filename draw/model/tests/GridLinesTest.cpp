/*
 * Checks how a grid snaps rectangles, what it draws, and how its settings survive archiving and
 * undo. Grids with unusual settings are read from property list text, which lets a test reach
 * values that the setter would clamp. Drawing is done into a recording context, and the recorded
 * operators are then searched by name and compared by operand. The remaining tests watch the
 * delegate, the log and a round trip through the coder.
 */
#include "ModelFixtures.h"

#include <ZeltDraw/ZCGrid.h>
#include <pf/Archiver.h>
#include <pf/Data.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>
#include <pf/RecordingContext.h>

namespace {

// The result of the cast is dereferenced unchecked, so the text must describe a dictionary.
pf::Ref<ZCGrid> gridFrom(const char* archive)
{
    return ZGObject::fromDictionary<ZCGrid>(
        *pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(archive)));
}

// drawGrid() takes no context, so the focus object has to stay alive while it runs.
std::vector<pf::RecordedOperation> drawn(
    ZCGrid& grid, const pf::Rect& r, pf::Destination to = pf::Destination::Screen)
{
    pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make(to);
    pf::GraphicsContext::Focus focus(*context);
    grid.drawGrid(r);
    return context->operations();
}

// Counts matches from 0. The counter drops just when the name fits, because && stops early
// otherwise: with nth 1 the first match is skipped and the second returned. The pointer leads into
// ops, which must outlive it; null means too few matches.
const pf::RecordedOperation* find(
    const std::vector<pf::RecordedOperation>& ops, std::string_view name, int nth = 0)
{
    for (const auto& op : ops)
        if (op.name == name && nth-- == 0)
            return &op;
    return nullptr;
}

class GridDelegate final : public ZCGridDelegate {
public:
    void gridDidChange(ZCGrid& grid) override { told.push_back(&grid); }
    std::vector<ZCGrid*> told;
};

TEST(GridLines, RectanglesSnapByOriginAndSize)
{
    pf::Ref<ZCGrid> grid = pf::make<ZCGrid>();
    // Origin and size are rounded separately at the default spacing of 9. In the first case the
    // right edge at 33 ends at 9 + 18 = 27, although 36 is nearer. A width of 2 rounds to 0, so a
    // rectangle may collapse.
    struct Case {
        pf::Rect given;
        pf::Rect whole;
        pf::Rect half;
    } cases[] = {
        {pf::makeRect(13, 5, 20, 7), pf::makeRect(9, 9, 18, 9), pf::makeRect(13.5f, 4.5f, 18, 9)},
        {pf::makeRect(-13, 0, 2, 4.6f), pf::makeRect(-9, 0, 0, 9), pf::makeRect(-13.5f, 0, 0, 4.5f)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid->gridRect(c.given), c.whole);
        EXPECT_EQ(grid->halfGridRect(c.given), c.half);
    }
}

TEST(GridLines, EachDirectionIsOneUserPathOfWholePointsClippedToTheRectangle)
{
    pf::Ref<ZCGrid> grid = pf::make<ZCGrid>();
    std::vector<pf::RecordedOperation> ops = drawn(*grid, pf::makeRect(0, 0, 100, 50));
    // The first four numbers are the path's bounding box, the rest one segment per line. The 100
    // by 50 rectangle is extended to whole spacings, 12 * 9 = 108 and 6 * 9 = 54, and the clip
    // below trims the overhang.
    std::vector<double> across{0, 9, 108, 54};
    std::vector<double> down{9, 0, 108, 54};
    for (int y = 9; y <= 54; y += 9)
        across.insert(across.end(), {0, double(y), 108, double(y)});
    for (int x = 9; x <= 108; x += 9)
        down.insert(down.end(), {double(x), 0, double(x), 54});
    // Finding the second stroke implies the first, so this one check covers both dereferences that
    // follow.
    ASSERT_NE(find(ops, "ustroke", 1), nullptr);
    EXPECT_EQ(find(ops, "ustroke", 0)->operands, across);
    EXPECT_EQ(find(ops, "ustroke", 1)->operands, down);
    EXPECT_EQ(find(ops, "rectclip")->operands, (std::vector<double>{0, 0, 100, 50}));
    EXPECT_EQ(find(ops, "setlinewidth")->operands, (std::vector<double>{0}));
    EXPECT_NEAR(find(ops, "setgray")->operands[0], 0.83333, 1e-5);

    struct Case {
        pf::Destination destination;
        double width;
        // The printer gets a thin black line, while EPS output uses the same pen as the screen.
        double gray;
    } pens[] = {{pf::Destination::Printer, 0.15, 0}, {pf::Destination::EPS, 0, 0.83333}};
    for (const Case& c : pens) {
        std::vector<pf::RecordedOperation> printed = drawn(*grid, pf::makeRect(0, 0, 100, 50), c.destination);
        EXPECT_NEAR(find(printed, "setlinewidth")->operands[0], c.width, 1e-6);
        EXPECT_NEAR(find(printed, "setgray")->operands[0], c.gray, 1e-5);
    }
}

TEST(GridLines, ASpacingReadThatIsNotAPositiveNumberIsTheDefault)
{
    // The last value is finite as text but exceeds the range of a float. Each archive must fall
    // back to 9, for snapping as well as for the reported spacing.
    for (const char* archive :
        {"{width = 0;}", "{width = -3;}", "{width = nan;}", "{width = inf;}", "{width = 1e40;}"}) {
        pf::Ref<ZCGrid> grid = gridFrom(archive);
        EXPECT_EQ(grid->gridSpacing(), 9) << archive;
        EXPECT_EQ(grid->gridPoint({13, 5}), (pf::Point{9, 9})) << archive;
    }
}

TEST(GridLines, ExtremeSpacingsDrawBoundedPathsWithinSixteenBits)
{
    // At this spacing 100 points would need a million lines, so the number of path operators has
    // to be capped.
    std::vector<pf::RecordedOperation> tiny
        = drawn(*gridFrom("{width = 0.0001;}"), pf::makeRect(0, 0, 100, 50));
    for (int direction : {0, 1}) {
        const pf::RecordedOperation* path = find(tiny, "ustroke", direction);
        ASSERT_NE(path, nullptr);
        EXPECT_LE(path->pathOperators.size(), 2u * 65536);
        for (double v : path->operands)
            EXPECT_TRUE(v >= -32768 && v <= 32767);
    }
    std::vector<pf::RecordedOperation> huge
        = drawn(*gridFrom("{width = 1e30;}"), pf::makeRect(0, 0, 100, 50));
    // With a spacing far larger than the rectangle no path is stroked at all.
    EXPECT_EQ(find(huge, "ustroke"), nullptr);
    std::vector<pf::RecordedOperation> far = drawn(*pf::make<ZCGrid>(), pf::makeRect(40000, 40000, 100, 50));
    for (const auto& op : far)
        for (double v : op.name == "ustroke" ? op.operands : std::vector<double>{})
            EXPECT_TRUE(v >= -32768 && v <= 32767);
}

TEST(GridLines, UndoRestoresSpacingAndSnappingThroughTheClampingSetter)
{
    // Declared before the grid so that it is destroyed after it, as the grid is given its address.
    GridDelegate delegate;
    pf::Ref<ZCGrid> grid = pf::make<ZCGrid>();
    grid->setDelegate(&delegate);
    pf::Ref<ZCGrid> before = gridFrom("{width = 2; enabled = N;}");
    // The archive is read with a spacing of 2, and copying passes it through the setter, which
    // raises it to 4. Two settings change, but the delegate is told once.
    grid->copyValuesFrom(*before);
    EXPECT_EQ(grid->gridSpacing(), 4);
    EXPECT_FALSE(grid->isGridEnabled());
    EXPECT_EQ(delegate.told, (std::vector<ZCGrid*>{grid.get()}));

    // Agrees with the grid in spacing and enabling and differs in colour alone. Copying then
    // neither tells the delegate nor takes over the colour, though the change still has a name.
    pf::Ref<ZCGrid> recoloured = pf::make<ZCGrid>();
    recoloured->setGridSpacing(4);
    recoloured->setGridEnabled(false);
    recoloured->setGridColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    grid->copyValuesFrom(*recoloured);
    EXPECT_EQ(delegate.told.size(), 1u);
    EXPECT_FALSE(grid->gridColor().isEqual(recoloured->gridColor()));
    EXPECT_EQ(grid->undoChangeNameForChangeFrom(*grid, *recoloured), "Undo Grid Change");
    EXPECT_EQ(grid->redoChangeNameForChangeFrom(*grid, *recoloured), "Redo Grid Change");
}

TEST(GridLines, OldVisibilityCallsSayWhereVisibilityLivesNow)
{
    pf::Ref<ZCGrid> grid = pf::make<ZCGrid>();
    pf::LogCapture log;
    grid->setGridHVisible(true);
    // True with just the horizontal lines switched on. Getters log their message too, so the
    // expected lines follow the order of the calls.
    EXPECT_TRUE(grid->isGridVisible());
    EXPECT_FALSE(grid->isGridVVisible());
    grid->setGridBounds(pf::makeRect(0, 0, 1, 1));
    EXPECT_EQ(log.lines(),
        (std::vector<std::string>{"setGridHVisible is obsolete in ZCGrid. It is now in ZCDisplayData.",
            "isGridVisible is obsolete in ZCGrid. It is now in ZCDisplayData.",
            "isGridVVisible is obsolete in ZCGrid. It is now in ZCDisplayData.",
            "setGridBounds is obsolete - You can probably just delete the call from your code."}));
}

TEST(GridLines, TheCoderCarriesEverySetting)
{
    registerZeltDrawModelClasses();
    // The two visibility flags differ, so a coder that exchanged them would be noticed.
    pf::Ref<ZCGrid> grid = gridFrom("{width = 12; enabled = N; inFront = Y; hVisible = Y; vVisible = N;}");
    grid->setGridColor(*pf::Color::calibratedRGB(0, 0.5f, 1, 1));
    auto back = pf::dynamicCast<ZCGrid>(pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*grid)));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->archiveDictionary()->isEqual(*grid->archiveDictionary()));
    EXPECT_TRUE(back->gridHVisibleFlag());
    EXPECT_FALSE(back->gridVVisibleFlag());
}

} // namespace
