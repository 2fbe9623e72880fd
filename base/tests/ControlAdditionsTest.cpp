/*
 * Tests helpers that add to existing controls: finding and selecting pop-up items by tag, sizing a
 * matrix whose image cells report no size, and making the controls in a box refuse first
 * responder. SizelessCell stands in for the cells that set off the matrix workaround. That
 * workaround logs once per process, so the checks on the log depend on their order.
 */
#include <ZeltBase/ControlAdditions.h>
#include <gtest/gtest.h>
#include <pf/Box.h>
#include <pf/Button.h>
#include <pf/Cell.h>
#include <pf/Image.h>
#include <pf/Log.h>
#include <pf/Matrix.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>
#include <pf/TextField.h>

namespace {

// An image cell that reports no size, as the faulty port's cells did.
class SizelessCell final : public pf::Cell {
public:
    SizelessCell() = default;
    pf::Size cellSize() const override { return {}; }
    // The copy reports no size either, but it does not take the image along.
    pf::Ref<pf::Cell> copy() const override { return pf::make<SizelessCell>(); }
};

} // namespace

TEST(PopUpTags, FindAndSelectTheFirstItemWithTheTag)
{
    auto popUp = pf::PopUpButton::make(pf::makeRect(0, 0, 100, 20));
    popUp->addItemsWithTitles({"Zero", "One", "Also one"});
    popUp->itemAtIndex(0)->setTag(0);
    popUp->itemAtIndex(1)->setTag(1);
    popUp->itemAtIndex(2)->setTag(1);
    EXPECT_EQ(indexOfItemWithTag(*popUp, 1), 1);
    EXPECT_EQ(itemWithTag(*popUp, 1), popUp->itemAtIndex(1));
    EXPECT_EQ(indexOfItemWithTag(*popUp, 9), -1);
    EXPECT_EQ(itemWithTag(*popUp, 9), nullptr);
    selectItemWithTag(*popUp, 1);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
    // A tag that no item has leaves the selection alone instead of clearing it.
    selectItemWithTag(*popUp, 9);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
}

TEST(MatrixWorkaround, SizesSizelessImageCellsToTheImageAndLogsOnce)
{
    pf::LogCapture log;
    auto empty = pf::Matrix::make(pf::makeRect(0, 0, 10, 10));
    // With no cells there is nothing to work around and nothing is logged. This has to come before
    // the case that uses up the single message.
    sizeToFitToWorkAroundOrrinBug(*empty);
    EXPECT_TRUE(log.lines().empty());

    auto matrix = pf::Matrix::make(pf::makeRect(0, 0, 10, 10));
    auto cell = pf::make<SizelessCell>();
    cell->setImage(pf::Image::make({24, 16}).get());
    matrix->addCell(*cell);
    // Without spacing, the frame of a matrix with one cell equals the cell size, here the image's
    // 24 × 16.
    matrix->setIntercellSpacing({0, 0});
    sizeToFitToWorkAroundOrrinBug(*matrix);
    EXPECT_EQ(matrix->cellSize(), (pf::Size{24, 16}));
    EXPECT_EQ(matrix->frame().size, (pf::Size{24, 16}));
    // Holds only if no earlier test in the same process has set off the workaround.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Orrin bug #1262069 & 1262070 remains unfixed, using workaround...");

    auto fixed = pf::Matrix::make(pf::makeRect(0, 0, 10, 10));
    fixed->addCell(*pf::Cell::makeTextCell("Fine"));
    sizeToFitToWorkAroundOrrinBug(*fixed);
    EXPECT_EQ(log.lines().size(), 1u) << "one message a process";
}

TEST(BoxRefusal, ControlsButTextFieldsRefuseFirstResponder)
{
    auto box = pf::Box::make(pf::makeRect(0, 0, 200, 100));
    auto button = pf::Button::make(pf::makeRect(0, 0, 20, 20));
    auto field = pf::TextField::make(pf::makeRect(0, 30, 80, 20));
    auto inner = pf::Box::make(pf::makeRect(100, 0, 90, 90));
    auto slider = pf::Slider::make(pf::makeRect(0, 0, 80, 20));
    auto plain = pf::make<pf::View>();
    box->contentView()->addSubview(*button);
    box->contentView()->addSubview(*field);
    box->contentView()->addSubview(*inner);
    box->contentView()->addSubview(*plain);
    // The slider lies one box deeper, so the walk has to descend into nested boxes.
    inner->contentView()->addSubview(*slider);
    refuseFirst(*box);
    EXPECT_TRUE(button->refusesFirstResponder());
    EXPECT_TRUE(slider->refusesFirstResponder());
    // Text fields are left out, so they can still take the keyboard focus.
    EXPECT_FALSE(field->refusesFirstResponder());
}
