/*
 * Checks the snapping of points and sizes, the limits on the spacing, and what a grid writes to
 * and reads from its archive.
 */
#include "ModelFixtures.h"

#include <ZeltDraw/ZCGrid.h>
#include <pf/PropertyList.h>

namespace {

TEST(Grid, PointsSnapToTheSpacingOrToHalfOfIt)
{
    pf::Ref<ZCGrid> grid = pf::make<ZCGrid>();
    EXPECT_EQ(grid->grid({13, 5}), (pf::Point{9, 9}));
    EXPECT_EQ(grid->grid({-13, 0}), (pf::Point{-9, 0}));
    EXPECT_EQ(grid->halfGridPoint({13, 5}), (pf::Point{13.5f, 4.5f}));
    EXPECT_EQ(grid->halfGridSize({20, 7}), (pf::Size{18, 9}));
    grid->setGridEnabled(false);
    // Switching the grid off affects grid(), which now returns the point as given; gridPoint()
    // goes on snapping.
    EXPECT_EQ(grid->grid({13, 5}), (pf::Point{13, 5}));
    EXPECT_EQ(grid->gridPoint({13, 5}), (pf::Point{9, 9}));
    struct Case {
        float given;
        // The setter keeps the spacing within 4 and 100 and does not round it, so 12.5 stays.
        float kept;
    } cases[] = {{2, 4}, {150, 100}, {12.5f, 12.5f}};
    for (const Case& c : cases) {
        grid->setGridSpacing(c.given);
        EXPECT_EQ(grid->gridSpacing(), c.kept);
    }
}

TEST(Grid, ArchivesOnlyWhatDiffersAndReadsOldVisibility)
{
    pf::Ref<ZCGrid> grid = pf::make<ZCGrid>();
    // A grid with default settings writes nothing, and a changed setting adds just its own key.
    EXPECT_EQ(grid->archiveDictionary()->count(), 0u);
    grid->setGridEnabled(false);
    EXPECT_TRUE(grid->archiveDictionary()->isEqual(*pf::propertyListFromText("{enabled = N;}")));
    struct Case {
        const char* archive;
        float spacing;
        bool h;
        bool v;
    } cases[] = {
        {"{width = 2;}", 2, false, false},
        {"{visible = Y;}", 9, true, true},
        {"{visible = Y; vVisible = Y;}", 9, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        pf::Ref<ZCGrid> read = ZGObject::fromDictionary<ZCGrid>(
            *pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(c.archive)));
        EXPECT_EQ(read->gridSpacing(), c.spacing);
        EXPECT_EQ(read->gridHVisibleFlag(), c.h);
        EXPECT_EQ(read->gridVVisibleFlag(), c.v);
    }
}

} // namespace
