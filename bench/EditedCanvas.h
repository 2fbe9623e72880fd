#pragma once

#include "OneLedger.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <editledger/CMEditLedger.h>
#include <pf/Window.h>

// A canvas edited in a canvas view, with one undo manager receiving every change.
struct EditedCanvas {
    // Shows the canvas in a view of the given size filling a key window of that size, the view its
    // first responder and the undo manager its delegate.
    void show(pf::Size size)
    {
        window = pf::Window::make({{0, 0}, size});
        view = ZCCanvasView::make({{0, 0}, size}, canvas.get());
        canvas->addDisplayData(*view->viewData());
        window->setContentView(view.get());
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(view.get());
        window->setDelegate(ledger.get());
    }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    OneLedger locator{*ledger};
    pf::Ref<ZCCanvas> canvas;
    pf::Ref<pf::Window> window;
    pf::Ref<ZCCanvasView> view;
};
