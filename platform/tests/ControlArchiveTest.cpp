/*
 * Archives controls to data, reads them back and compares the copies with the originals. Each
 * section sets up one kind of control (text field, matrix, pop-up button, slider, colour well)
 * with chosen values and sends it through roundTrip(). The checks cover the control's own state,
 * the state of its cells and items, and the links from cells back to their control.
 */
#include <pf/Archiver.h>
#include <pf/Button.h>
#include <pf/Color.h>
#include <pf/ColorWell.h>
#include <pf/Data.h>
#include <pf/Matrix.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>
#include <pf/TextField.h>
#include <testsupport/ControlFixture.h>

namespace {

// A result of the wrong type becomes null in the cast and is recorded as a failure. EXPECT is used
// because ASSERT can't appear in a function that returns a value.
template <class T> pf::Ref<T> roundTrip(const T& object)
{
    pf::Ref<pf::Data> data = pf::archivedDataWithRootObject(object);
    pf::Ref<T> back = pf::dynamicCast<T>(pf::unarchiveObjectWithData(*data));
    EXPECT_NE(back, nullptr);
    return back;
}

TEST_F(ControlTest, ControlsComeBackFromTheArchiveWithTheirCells)
{
    pf::Ref<pf::TextField> field = pf::TextField::make({{1, 2}, {80, 22}});
    field->setStringValue("42");
    field->setTag(7);
    field->setAction(pf::Selector("act:"));
    field->setTextColor(*pf::Color::deviceRGB(0, 0, 1, 1));
    field->cell()->setEntryType(pf::EntryType::PositiveInt);
    pf::Ref<pf::TextField> fieldBack = roundTrip(*field);
    EXPECT_EQ(fieldBack->frame(), field->frame());
    EXPECT_EQ(fieldBack->stringValue(), "42");
    EXPECT_EQ(fieldBack->tag(), 7);
    EXPECT_EQ(fieldBack->action(), std::optional<pf::Selector>("act:"));
    EXPECT_TRUE(fieldBack->textColor().isEqual(*pf::Color::deviceRGB(0, 0, 1, 1)));
    EXPECT_EQ(fieldBack->cell()->entryType(), pf::EntryType::PositiveInt);
    // The cell must point to the control it was read back with, not to the original field.
    EXPECT_EQ(fieldBack->cell()->controlView(), fieldBack.get());

    pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("Radio");
    prototype->setButtonType(pf::ButtonType::Radio);
    pf::Ref<pf::Matrix> matrix
        = pf::Matrix::make({{0, 0}, {90, 40}}, pf::MatrixMode::Radio, *prototype, 2, 2);
    // Tagging the cell in the last row and column lets one number show that both the tag and the
    // selection were kept.
    matrix->cellAtRow(1, 1)->setTag(3);
    matrix->selectCellWithTag(3);
    pf::Ref<pf::Matrix> matrixBack = roundTrip(*matrix);
    EXPECT_EQ(matrixBack->numberOfRows(), 2);
    EXPECT_EQ(matrixBack->selectedTag(), 3);
    EXPECT_EQ(matrixBack->cellSize(), matrix->cellSize());
    // The cells must come back as ButtonCell and not merely as some cell class.
    auto* cell = dynamic_cast<pf::ButtonCell*>(matrixBack->cellAtRow(0, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->image(), prototype->image()) << "images come back by name";
    EXPECT_EQ(cell->controlView(), matrixBack.get());

    pf::Ref<pf::PopUpButton> popUp = pf::PopUpButton::make({{0, 0}, {90, 20}});
    popUp->addItemsWithTitles({"One", "Two"});
    popUp->itemAtIndex(1)->setTag(-2);
    popUp->selectItemAtIndex(1);
    pf::Ref<pf::PopUpButton> popUpBack = roundTrip(*popUp);
    EXPECT_EQ(popUpBack->itemTitles(), popUp->itemTitles());
    EXPECT_EQ(popUpBack->itemAtIndex(1)->tag(), -2);
    EXPECT_EQ(popUpBack->titleOfSelectedItem(), "Two");

    pf::Ref<pf::Slider> slider = pf::Slider::make({{0, 0}, {100, 20}});
    slider->setMaxValue(5);
    slider->setDoubleValue(2.5);
    EXPECT_EQ(roundTrip(*slider)->doubleValue(), 2.5);

    pf::Ref<pf::ColorWell> well = pf::ColorWell::make({{0, 0}, {30, 20}});
    // Equality covers the space as well as the components, so a well that came back with its
    // colour converted to RGB would fail.
    well->setColor(*pf::Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 1));
    EXPECT_TRUE(roundTrip(*well)->color().isEqual(well->color()));
}

} // namespace
