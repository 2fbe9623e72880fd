/*
 * Writes an interface description to a scratch file, loads it with the fixture's target as owner
 * and checks the views that come out. The text declares objects by name, nests them by referring
 * to those names, and lists the actions separately. After checking structure and values, the test
 * triggers the matrix and the button and looks at which sender the target received.
 */
#include <fstream>
#include <pf/Button.h>
#include <pf/InterfaceLoader.h>
#include <pf/Matrix.h>
#include <pf/PopUp.h>
#include <pf/TextField.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/ScratchDirectory.h>

namespace {

// The raw string leaves \r as a backslash and a letter, to be interpreted by the file's parser.
// Three cells in two columns make two rows: arrow and text, then shape and a filler. NSOwner
// stands for the owner passed to the loader.
const char* controlsFile = R"({
    objects = {
        content = { class = View; subviews = (tools, okButton, field, styles); };
        tools = { class = Matrix; frame = "0 0 100 40"; mode = 0; columns = 2; cellSize = "48 18";
            cells = (arrow, text, shape); };
        arrow = { class = ButtonCell; title = Arrow; tag = 0; };
        text = { class = ButtonCell; title = Text; tag = 2; };
        shape = { class = ButtonCell; title = Shape; tag = 3; enabled = NO; };
        okButton = { class = Button; frame = "120 0 60 24"; title = OK; tag = 130; keyEquivalent = "\r"; };
        field = { class = TextField; frame = "0 50 100 22"; stringValue = 12; editable = NO; };
        styles = { class = PopUpButton; frame = "120 50 80 20"; items = (solid, dashed); };
        solid = { class = MenuItem; title = Solid; tag = 1; };
        dashed = { class = MenuItem; title = Dashed; tag = 2; };
    };
    actions = (
        { source = tools; action = "act:"; target = NSOwner; },
        { source = shape; action = "other:"; target = NSOwner; },
        { source = okButton; action = "act:"; target = NSOwner; },
    );
})";

TEST_F(ControlTest, InterfaceFilesBuildControlsAndCells)
{
    ScratchDirectory scratch;
    std::string path = scratch / "Tools.interface";
    // The temporary stream is closed at the end of this statement, so the whole text is in the
    // file before it is loaded.
    std::ofstream(path) << controlsFile;
    std::vector<pf::Ref<pf::Object>> objects;
    ASSERT_TRUE(pf::loadInterfaceFile(path, *target, &objects));

    // The view named content is declared first and comes first in the list of objects.
    auto* content = dynamic_cast<pf::View*>(objects.at(0).get());
    ASSERT_NE(content, nullptr);
    auto* tools = dynamic_cast<pf::Matrix*>(content->subviews().at(0).get());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->numberOfRows(), 2);
    EXPECT_EQ(tools->numberOfColumns(), 2);
    EXPECT_EQ(tools->cellAtRow(1, 0)->stringValue(), "Shape");
    EXPECT_NE(tools->cellAtRow(1, 1), nullptr) << "the last row is filled up";
    EXPECT_EQ(tools->cellWithTag(2), tools->cellAtRow(0, 1));
    EXPECT_FALSE(tools->cellWithTag(3)->isEnabled());
    // A cell can have an action of its own, apart from the act: set on its matrix.
    EXPECT_EQ(tools->cellWithTag(3)->action(), std::optional<pf::Selector>("other:"));
    EXPECT_EQ(tools->target(), target.get());
    EXPECT_EQ(tools->cellSize(), (pf::Size{48, 18}));

    pf::View* ok = content->viewWithTag(130);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(dynamic_cast<pf::Button&>(*ok).title(), "OK");
    auto* field = dynamic_cast<pf::TextField*>(content->subviews().at(2).get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->intValue(), 12);
    EXPECT_FALSE(field->isEditable());
    auto* styles = dynamic_cast<pf::PopUpButton*>(content->subviews().at(3).get());
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->itemTitles(), (std::vector<std::string>{"Solid", "Dashed"}));
    EXPECT_EQ(styles->titleOfSelectedItem(), "Solid");

    // The Text cell has no action of its own, so the matrix sends act: and names itself as the
    // sender, not the cell.
    tools->selectCellWithTag(2);
    EXPECT_TRUE(tools->sendAction());
    dynamic_cast<pf::Button&>(*ok).performClick(nullptr);
    ASSERT_EQ(target->received.size(), 2u);
    EXPECT_EQ(target->received[0].sender, tools);
    EXPECT_EQ(target->received[1].sender, ok);
}

} // namespace
