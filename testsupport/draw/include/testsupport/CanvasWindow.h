#pragma once

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <editledger/CMEditLedger.h>
#include <pf/ScrollView.h>
#include <pf/Window.h>
#include <testsupport/LedgerFixture.h>

// A canvas shown by a canvas view in a key window of the display in use (the headless one unless the
// program installed another): the view is the window's first responder, and an undo manager, the
// window's delegate, receives every change while this lives.
class CanvasWindow {
public:
    // A new canvas with pages of the given size; its library's classes must be registered first.
    void makeCanvas(pf::Size page)
    {
        canvas = ZCCanvas::canvas();
        canvas->setPageSize(page);
    }

    // Shows the canvas in a view the size of its page, as the window's content or, `scrolled`, as
    // the document of a scroll view that fills the window; makes the window key if it is not.
    void show(pf::Window& window, bool scrolled = false)
    {
        if (scrolled)
            scroll = pf::make<pf::ScrollView>(pf::Rect{{0, 0}, window.frame().size});
        view = ZCCanvasView::make(pf::Rect{{0, 0}, canvas->pageSize()}, canvas.get());
        canvas->addDisplayData(*view->viewData());
        if (scroll) {
            scroll->setDocumentView(view.get());
            window.setContentView(scroll.get());
        } else {
            window.setContentView(view.get());
        }
        if (!window.isKeyWindow())
            window.makeKeyAndOrderFront(nullptr);
        window.makeFirstResponder(view.get());
        window.setDelegate(ledger.get());
    }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
    pf::Ref<ZCCanvas> canvas;
    pf::Ref<pf::ScrollView> scroll; // when shown scrolled
    pf::Ref<ZCCanvasView> view;
};
