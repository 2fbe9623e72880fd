/*
 * Makes a new diagram through a host controller, enlarges its window, and compares the frames of
 * the canvas's scroll view and of the tools with the sizes expected from the growth.
 */
#include "host/DiagramDocument.h"

#include <gtest/gtest.h>
#include <pf/Application.h>
#include <pf/ScrollView.h>
#include <pf/WindowServer.h>
#include <testsupport/ScratchDirectory.h>

namespace {

// A maximised or enlarged document window gives the room to the canvas's scroll view, and the
// tools stay at the top left.
TEST(HostWindowTest, TheCanvasScrollViewGrowsWithTheWindow)
{
    // Both shared objects outlive a test, so they are cleared here and again at the end to keep
    // state from passing between tests.
    pf::Application::setShared(nullptr);
    pf::WindowServer::setShared(nullptr);
    ScratchDefaults defaults;
    registerHostClasses();
    pf::Ref<HostController> controller = HostController::make();
    controller->registerDocumentClass(DiagramDocument::classObject());
    controller->setNewDocumentClass(DiagramDocument::classObject());
    controller->newDocument(nullptr);
    ASSERT_FALSE(controller->documents().empty());
    auto* document = dynamic_cast<DiagramDocument*>(controller->documents().back().get());
    ASSERT_TRUE(document && document->window());
    pf::Window& window = *document->window();
    pf::ScrollView* scroll = document->view()->enclosingScrollView();
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->hasVerticalScroller() && scroll->hasHorizontalScroller());
    pf::View* tools = document->view()->tools();

    pf::Rect frame = window.frame();
    // The origin stays and only the size grows, so the whole 300 by 200 must turn up in the scroll
    // view's frame below.
    window.setFrame(pf::makeRect(frame.minX(), frame.minY(), frame.width() + 300, frame.height() + 200));
    EXPECT_EQ(scroll->frame(),
        pf::makeRect(DiagramDocument::ToolsWidth, 0, DiagramDocument::ViewSize.width + 300,
            DiagramDocument::ViewSize.height + 200));
    ASSERT_TRUE(tools);
    // Here y grows upward: the tools' top edge stays 4 below the content's top, however high the
    // window becomes.
    EXPECT_EQ(tools->frame().maxY(), window.contentView()->frame().height() - 4)
        << "the tools stay at the top";

    document->clean(nullptr);
    // Closing the document closes its window.
    document->closeDocument(nullptr);
    pf::Application::setShared(nullptr);
    pf::WindowServer::setShared(nullptr);
}

} // namespace
