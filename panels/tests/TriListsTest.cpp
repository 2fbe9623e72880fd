/*
 * Checks how a radio matrix and a pop-up list show one value for several objects. Between
 * beginReset and endReset, selections and enabled states are gathered as votes, and endReset turns
 * them into a single choice, a mixed state or a disabled control. The radio shows a mixed state as
 * no selection, the pop-up as an extra "Multiple" item in the italic font. The last test checks
 * that a tri-state list put in place of a plain pop-up button keeps its items and settings.
 */
#include <ZeltPanels/ZITriRadio.h>
#include <gtest/gtest.h>
#include <pf/Font.h>
#include <pf/Menu.h>
#include <testsupport/ControlFixture.h>
#include <vector>

namespace {

TEST(TriRadio, SelectsTheCommonCellOrNone)
{
    struct Case {
        const char* name;
        std::vector<int> tags; // each a vote by tag
        // Also the tag voted for: row 0 keeps its default tag and row 1 is given tag 1.
        int selected; // the selected row, -1 for none
        bool allowsEmpty;
    } cases[] = {
        {"one cell", {1, 1}, 1, false},
        {"two cells", {0, 1}, -1, true},
        {"no vote", {}, -1, true},
        {"a tag no cell has is no vote", {7, 0}, 0, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto radio = ZITriRadio::make({{0, 0}, {100, 40}});
        radio->cellAtRow(1, 0)->setTag(1);
        // Starts on row 1, so that the check before endReset can tell a held vote from an applied
        // one: with {7, 0} the row must still be 1 there and 0 afterwards.
        radio->selectCellAtRow(1, 0);
        radio->beginReset();
        for (int tag : each.tags) {
            // Answers true even for tag 7, which no cell has; such a tag just adds no vote.
            EXPECT_TRUE(radio->selectCellWithTag(tag));
            radio->setEnabled(true);
        }
        EXPECT_EQ(radio->selectedRow(), 1) << "votes change nothing before the end of the reset";
        radio->endReset();
        EXPECT_EQ(radio->selectedRow(), each.selected);
        EXPECT_EQ(radio->allowsEmptySelection(), each.allowsEmpty);
        // With no tags the loop never calls setEnabled, and a reset without it leaves the radio
        // disabled.
        EXPECT_EQ(radio->isEnabled(), !each.tags.empty());
    }
}

TEST(TriRadio, ASingleVoteAfterAMixedResetSelectsAgain)
{
    auto radio = ZITriRadio::make({{0, 0}, {100, 40}});
    radio->beginReset();
    radio->selectCellAtRow(0, 0);
    // Voting by cell counts like voting by row, so rows 0 and 1 together are mixed.
    radio->selectCell(radio->cellAtRow(1, 0));
    radio->endReset();
    EXPECT_EQ(radio->selectedCell(), nullptr);
    radio->beginReset();
    radio->selectCellAtRow(1, 0);
    radio->endReset();
    EXPECT_EQ(radio->selectedRow(), 1);
    // The mixed reset had to allow an empty selection; a single vote must forbid it again.
    EXPECT_FALSE(radio->allowsEmptySelection());
    EXPECT_FALSE(radio->acceptsFirstMouse(nullptr));
    radio->setAlwaysAcceptFirstMouse(true);
    EXPECT_TRUE(radio->acceptsFirstMouse(nullptr));
}

TEST(TriRadio, AnEndResetWithoutABeginResetAppliesTheLastVotesAgain)
{
    struct Case {
        const char* name;
        std::vector<int> rows; // each a vote
        int selected; // the selected row after either endReset, -1 for none
    } cases[] = {
        {"one cell", {1}, 1},
        {"two cells", {0, 1}, -1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto radio = ZITriRadio::make({{0, 0}, {100, 40}});
        radio->beginReset();
        for (int row : each.rows) {
            radio->selectCellAtRow(row, 0);
            radio->setEnabled(true);
        }
        radio->endReset();
        EXPECT_EQ(radio->selectedRow(), each.selected);
        // Made outside a reset, this is no vote: were it one, {1} would become mixed and the
        // second endReset would answer -1 rather than 1.
        radio->selectCellAtRow(0, 0);
        radio->endReset();
        EXPECT_EQ(radio->selectedRow(), each.selected);
        EXPECT_TRUE(radio->isEnabled());
    }
}

class TriPopUpTest : public testing::Test {
protected:
    TriPopUpTest()
    {
        list->addItemsWithTitles({"Solid", "Dashed", "Dotted"});
        for (int i = 0; i < 3; ++i)
            list->itemAtIndex(i)->setTag(10 + i);
    }
    // Initialized before the constructor's body runs, which fills it with the tags 10, 11 and 12.
    pf::Ref<ZITriPopUpList> list = ZITriPopUpList::make({{0, 0}, {100, 20}});
};

TEST_F(TriPopUpTest, ShowsTheCommonItemTheMultipleItemOrIsDisabled)
{
    struct Vote {
        // A disabled object's tag is left out: of 10, 12 and 11 with only 12 enabled, "Dotted" is
        // shown.
        bool enabled;
        int tag;
    };
    struct Case {
        const char* name;
        std::vector<Vote> votes;
        const char* shown;
        bool enabled;
    } cases[] = {
        {"one item", {{true, 11}, {true, 11}}, "Dashed", true},
        {"two items", {{true, 11}, {true, 12}}, "Multiple", true},
        {"the mixed tag", {{true, ZITriPopUpList::MultipleTag}}, "Multiple", true},
        {"an enabled object wins", {{false, 10}, {true, 12}, {false, 11}}, "Dotted", true},
        {"no vote", {}, "Solid", false},
        {"only unknown tags", {{true, 99}, {true, ZITriPopUpList::NoTag}}, "Solid", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The list is shared by the cases, so each starts again from "Solid"; this also drops a
        // "Multiple" item left by the case before.
        list->selectItemWithTag(10);
        list->setEnabled(true);
        list->beginReset();
        for (const Vote& vote : each.votes)
            list->setEnabled(vote.enabled, vote.tag);
        list->endReset();
        EXPECT_EQ(list->titleOfSelectedItem(), each.shown);
        EXPECT_EQ(list->isEnabled(), each.enabled);
        bool multiple = std::string_view(each.shown) == "Multiple";
        EXPECT_EQ(list->font(), multiple ? list->italicFont() : list->normalFont());
        if (multiple) {
            EXPECT_EQ(list->selectedItem()->tag(), ZITriPopUpList::MultipleTag);
            EXPECT_FALSE(list->selectedItem()->action());
        }
        EXPECT_EQ(list->numberOfItems(), multiple ? 4 : 3);
    }
}

TEST_F(TriPopUpTest, ChoosingARealItemRemovesTheMultipleItem)
{
    list->selectMultipleItems();
    // The second call must not add a second "Multiple" item: three items and one make 4.
    list->selectMultipleItems();
    EXPECT_EQ(list->numberOfItems(), 4);
    EXPECT_EQ(list->font(), list->italicFont());
    // Were both fonts the same, the font checks would prove nothing.
    EXPECT_NE(list->italicFont(), list->normalFont());
    list->selectItemAtIndex(1);
    EXPECT_EQ(list->numberOfItems(), 3);
    EXPECT_EQ(list->titleOfSelectedItem(), "Dashed");
    EXPECT_EQ(list->font(), list->normalFont());
}

class TriPopUpReplacementTest : public ControlTest { };

TEST_F(TriPopUpReplacementTest, ATriStateCopyTakesThePlaceOfAListFromAFile)
{
    auto button = pf::PopUpButton::make({{20, 30}, {90, 20}});
    button->addItemsWithTitles({"Left", "Right"});
    // Values other than the defaults, and a selection other than the first item, show that they
    // are really copied.
    button->itemAtIndex(1)->setTag(5);
    button->itemAtIndex(1)->setAction(pf::Selector("act:"));
    button->itemAtIndex(1)->setKeyEquivalent("r");
    button->itemAtIndex(0)->setEnabled(false);
    button->selectItemAtIndex(1);
    button->setTarget(target.get());
    add(button);

    pf::Ref<ZITriPopUpList> list = ZITriPopUpList::replacing(*button);
    EXPECT_EQ(list->superview(), window->contentView());
    EXPECT_EQ(button->superview(), nullptr);
    EXPECT_EQ(list->frame(), button->frame());
    EXPECT_EQ(list->itemTitles(), (std::vector<std::string>{"Left", "Right"}));
    EXPECT_EQ(list->indexOfSelectedItem(), 1);
    EXPECT_EQ(list->target(), target.get());
    EXPECT_EQ(list->itemAtIndex(1)->tag(), 5);
    EXPECT_EQ(list->itemAtIndex(1)->action(), pf::Selector("act:"));
    EXPECT_EQ(list->itemAtIndex(1)->keyEquivalent(), "r");
    EXPECT_FALSE(list->itemAtIndex(0)->isEnabled());
}

} // namespace
