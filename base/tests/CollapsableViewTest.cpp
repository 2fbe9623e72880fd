/*
 * Checks a view that collapses to zero depth against a neighbouring view, which grows into the
 * freed space, and that expands again. The autoresizing mask tells on which side the neighbour
 * lies, and setNeighborView() places the view against it. The content view carries the state: it
 * is taken out of the view while collapsed and put back on expanding, so without content the view
 * is never collapsed. An attached check box shows the state and toggles it. The tests cover the
 * four sides, a change of neighbour while collapsed, missing pieces, the check box, and set-up
 * calls in many orders.
 */
#include <ZeltBase/ZGCollapsableView.h>
#include <gtest/gtest.h>
#include <pf/Button.h>
#include <sstream>
#include <string>

namespace {

// One row per side. The mask names the margin that faces the neighbour, so a view above its
// neighbour has MinYMargin.
struct Side {
    const char* name;
    unsigned mask;
    pf::Rect own, neighbor; // expanded, placed against each other
    // The outer edge stays put while the depth goes to the neighbour. Above, the view goes from y
    // 50 and height 30 to y 80 and height 0, and the neighbour from height 50 to 80.
    pf::Rect collapsedOwn, collapsedNeighbor;
};

// A neighbour of 100 × 50 at (0, 0); the collapsible view 30 deep on one side of it.
const Side sides[] = {
    {"above", pf::autoresize::MinYMargin, pf::makeRect(0, 50, 100, 30), pf::makeRect(0, 0, 100, 50),
        pf::makeRect(0, 80, 100, 0), pf::makeRect(0, 0, 100, 80)},
    {"left", pf::autoresize::MaxXMargin, pf::makeRect(-30, 0, 30, 50), pf::makeRect(0, 0, 100, 50),
        pf::makeRect(-30, 0, 0, 50), pf::makeRect(-30, 0, 130, 50)},
    {"right", pf::autoresize::MinXMargin, pf::makeRect(100, 0, 30, 50), pf::makeRect(0, 0, 100, 50),
        pf::makeRect(130, 0, 0, 50), pf::makeRect(0, 0, 130, 50)},
    {"below", pf::autoresize::MaxYMargin, pf::makeRect(0, -30, 100, 30), pf::makeRect(0, 0, 100, 50),
        pf::makeRect(0, -30, 100, 0), pf::makeRect(0, -30, 100, 80)},
};

} // namespace

TEST(CollapsableView, CollapsesIntoItsEdgeAndGivesTheSpaceBack)
{
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        auto superview = pf::make<pf::View>();
        auto neighbor = pf::make<pf::View>();
        neighbor->setFrame(side.neighbor);
        // The origin is deliberately far off: only the size should count once the neighbour is
        // set.
        auto view
            = ZGCollapsableView::make(pf::makeRect(500, 500, side.own.size.width, side.own.size.height));
        view->setAutoresizingMask(side.mask);
        superview->addSubview(*neighbor);
        superview->addSubview(*view);
        auto content = pf::make<pf::View>();
        content->setFrame(pf::makeRect(3, 4, 70, 20));
        view->setContentView(content.get());
        view->setNeighborView(neighbor.get());
        EXPECT_EQ(view->frame(), side.own) << "placed against the neighbour";
        // origSize() keeps the 70 × 20 the content had when handed over, although the content
        // itself has been stretched to fill the view.
        EXPECT_EQ(view->origSize(), (pf::Size{70, 20}));
        EXPECT_EQ(content->frame(), pf::makeRect(0, 0, side.own.size.width, side.own.size.height));

        view->setIsCollapsed(true);
        EXPECT_TRUE(view->isCollapsed());
        // Collapsing detaches the content but the view must keep hold of it, since the toggle
        // below puts it back.
        EXPECT_EQ(content->superview(), nullptr);
        EXPECT_EQ(view->frame(), side.collapsedOwn);
        EXPECT_EQ(neighbor->frame(), side.collapsedNeighbor);

        view->toggleCollapsed(nullptr);
        EXPECT_FALSE(view->isCollapsed());
        EXPECT_EQ(view->frame(), side.own);
        EXPECT_EQ(neighbor->frame(), side.neighbor);
        EXPECT_EQ(content->superview(), view.get());
    }
}

TEST(CollapsableView, TheNeighbourDoesNotMoveACollapsedView)
{
    auto neighbor = pf::make<pf::View>();
    neighbor->setFrame(pf::makeRect(0, 0, 100, 50));
    auto view = ZGCollapsableView::make(pf::makeRect(0, 50, 100, 30));
    view->setAutoresizingMask(pf::autoresize::MinYMargin);
    auto content = pf::make<pf::View>();
    view->setContentView(content.get());
    view->setNeighborView(neighbor.get());
    // The neighbour grows from 50 to 80 high, which leaves the collapsed view at y 80.
    view->setIsCollapsed(true);
    auto other = pf::make<pf::View>();
    other->setFrame(pf::makeRect(0, 0, 300, 10));
    // Placing the view against this one would bring it to y 10. While collapsed it has to keep its
    // frame.
    view->setNeighborView(other.get());
    EXPECT_EQ(view->frame(), pf::makeRect(0, 80, 100, 0));
}

TEST(CollapsableView, WithoutASideOrContentNothingMoves)
{
    auto view = ZGCollapsableView::make(pf::makeRect(0, 0, 100, 30));
    EXPECT_FALSE(view->isCollapsed()) << "no content";
    auto content = pf::make<pf::View>();
    view->setContentView(content.get());
    // No mask and no neighbour are set, so the state changes but there is no edge to collapse into
    // and the frame stays.
    view->setIsCollapsed(true);
    EXPECT_TRUE(view->isCollapsed());
    EXPECT_EQ(view->frame(), pf::makeRect(0, 0, 100, 30));
}

TEST(CollapsableView, TheCheckBoxFollowsAndToggles)
{
    auto neighbor = pf::make<pf::View>();
    neighbor->setFrame(pf::makeRect(0, 0, 100, 50));
    auto view = ZGCollapsableView::make(pf::makeRect(0, 50, 100, 30));
    view->setAutoresizingMask(pf::autoresize::MinYMargin);
    auto content = pf::make<pf::View>();
    view->setContentView(content.get());
    view->setNeighborView(neighbor.get());
    auto box = pf::Button::make(pf::makeRect(0, 0, 20, 20));
    box->setButtonType(pf::ButtonType::Switch);
    // Starts out contradicting the expanded view, so that the correction made by setCheckBox() can
    // be seen.
    box->setState(1);
    view->setCheckBox(box.get());
    EXPECT_EQ(box->state(), 0) << "brought up to date";
    EXPECT_EQ(box->target(), view.get());

    view->setIsCollapsed(true);
    EXPECT_EQ(box->state(), 1);
    // The click reaches the view through the target that setCheckBox() installed, and box and view
    // must agree afterwards.
    box->performClick(nullptr);
    EXPECT_FALSE(view->isCollapsed());
    EXPECT_EQ(box->state(), 0);
    box->performClick(nullptr);
    EXPECT_TRUE(view->isCollapsed());
    // After collapsing, expanding and collapsing again the neighbour is 80 high, not 110: each
    // expansion took back the 30 it had been given.
    EXPECT_EQ(neighbor->frame(), pf::makeRect(0, 0, 100, 80));
}

// Set-up calls in any order: without a content view nothing collapses or moves, the view is never
// collapsed, and the check box always shows the state.
TEST(CollapsableView, AnyOrderOfSetUpIsSafe)
{
    struct Order {
        const char* steps;
        bool collapsed;
    };
    // Two rows show the rules. In "collapse neighbor box content" the early collapse has no
    // content to act on and is not remembered, so the end is expanded. In "neighbor content
    // collapse box click click" the box is attached to a collapsed view, the first click expands
    // it and the second collapses it.
    const Order orders[] = {
        {"collapse", false},
        {"toggle toggle", false},
        {"box click", false},
        {"neighbor box click collapse", false},
        {"collapse neighbor box content", false},
        {"neighbor box content click", true},
        {"neighbor content collapse box click click", true},
        {"content box collapse no-content click", false},
        {"neighbor content collapse no-content expand toggle", false},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.steps);
        auto superview = pf::make<pf::View>();
        auto neighbor = pf::make<pf::View>();
        neighbor->setFrame(pf::makeRect(0, 0, 100, 50));
        auto view = ZGCollapsableView::make(pf::makeRect(0, 50, 100, 30));
        view->setAutoresizingMask(pf::autoresize::MinYMargin);
        superview->addSubview(*neighbor);
        superview->addSubview(*view);
        auto content = pf::make<pf::View>();
        auto box = pf::Button::make(pf::makeRect(0, 0, 20, 20));
        box->setButtonType(pf::ButtonType::Switch);

        std::istringstream steps(order.steps);
        for (std::string step; steps >> step;) {
            SCOPED_TRACE(step);
            // Both frames are taken before the step, for the check that nothing moved.
            pf::Rect own = view->frame();
            pf::Rect next = neighbor->frame();
            if (step == "content")
                view->setContentView(content.get());
            else if (step == "no-content")
                view->setContentView(nullptr);
            else if (step == "neighbor")
                view->setNeighborView(neighbor.get());
            else if (step == "box")
                view->setCheckBox(box.get());
            else if (step == "collapse" || step == "expand")
                view->setIsCollapsed(step == "collapse");
            else if (step == "click")
                box->performClick(nullptr);
            else if (step == "toggle")
                view->toggleCollapsed(nullptr);
            else
                FAIL() << "no such step";
            pf::View* shown = view->contentView();
            // Collapsed means exactly that there is content and it is not inside the view; without
            // content the answer must be no.
            EXPECT_EQ(view->isCollapsed(), shown && shown->superview() != view.get());
            // Until the box is attached its state has nothing to do with the view.
            if (view->checkBox()) {
                EXPECT_EQ(box->state(), view->isCollapsed() ? 1 : 0);
            }
            // Setting a neighbour may place the view, so that step is exempt. Removing the content
            // is not: after a collapse the view keeps its zero depth and the neighbour its gain,
            // even though isCollapsed() now answers no.
            if (!shown && step != "neighbor") {
                EXPECT_EQ(view->frame(), own);
                EXPECT_EQ(neighbor->frame(), next);
            }
        }
        EXPECT_EQ(view->isCollapsed(), order.collapsed);
    }
}
