#pragma once

#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCCanvasViewWithTools.h>
#include <ZeltDraw/ZCPrintView.h>
#include <ZeltDrawExtras/ZCPAttachmentDocument.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <ZeltFolio/ZDController.h>
#include <ZeltFolio/ZDPageLayout.h>
#include <ZeltFolio/ZDPreferences.h>
#include <pf/Window.h>

// The window's canvas view. Printed, it takes the pages that cover its whole canvas in the print
// area of the job's page layout: one sheet a canvas page when the paper is the page layout's.
class DiagramView : public ZCCanvasViewWithTools, public ZCPrintableView {
public:
    // A view whose display data is read from the archive kept with its diagram (grid shown or not,
    // zoom, page breaks, the default graphics), or made afresh without one. An archive that cannot be
    // read, or whose defaults are of the wrong kinds, is logged and the view takes fresh data.
    static pf::Ref<DiagramView> make(const pf::Rect& frame, ZCCanvas& canvas, pf::Dictionary* archive);

    std::optional<pf::Size> printablePages() override;
    pf::Ref<ZCDisplayData> createDisplayDataWithCanvas(ZCCanvas*) override;
    // Whether the default graphic under the key ("defaultSymbol", "defaultTextSymbol",
    // "defaultLine") came from the archive.
    bool hasArchivedDefault(std::string_view key) const;

private:
    pf::Ref<pf::Dictionary> m_archive;
};

// The host's one document class: a drawing on a canvas that holds attachments, shown in a window of
// its own by a canvas view with tools. The canvas is kept under "Canvas" in the document's
// dictionary; the window is made the first time the document is ordered front. Closing the document
// closes its window; the window's close button closes the document, asking to save it when edited.
// As the canvas view's delegate it has the inspectors follow the selection. The window's view keeps
// its display data beside the canvas, under "CanvasView", so that the diagram opens again shown as
// it was left; a reader that knows no such key passes it by.
class DiagramDocument : public ZCPAttachmentDocument, public pf::WindowDelegate, public ZCCanvasViewDelegate {
public:
    PF_CLASS();
    static std::vector<std::string> extensionsArray() { return {"zdiagram"}; }

    // The size of the canvas's scroll view in a new window, and the width of the tools beside it.
    static constexpr pf::Size ViewSize{640, 480};
    static constexpr float ToolsWidth = 56;

    // A canvas page is what one sheet holds: the print area of the shared page layout, the paper
    // less its margins, header and footer.
    static pf::Size layoutPageSize();
    // The canvas takes the page layout's page size, and as many more pages across and down as its
    // graphics need; done when the document is made or read, and when the page layout changes.
    void takePageLayout();
    // Every open diagram takes the page layout.
    static void pageLayoutDidChange();

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    void orderFront() override;
    void updateDocumentName() override;
    // The file's name, as the window's title shows it: a document never saved has no folder yet.
    std::string displayName() const override;

    // The View menu's commands the canvas view leaves to its host: "zoomIn:" and "zoomOut:" double
    // and halve the zoom (as clicks of the zoom tool do) within the view's limits, each enabled
    // while the limit is not reached; "zoomToFit:" shows the whole canvas, "zoomToActualSize:" shows
    // it at its size.
    void zoomIn(pf::Object* sender);
    void zoomOut(pf::Object* sender);
    void zoomToFit(pf::Object* sender);
    void zoomToActualSize(pf::Object* sender);
    bool validateMenuItem(pf::MenuItem* item) override;
    // File > Page Layout: the shared page layout panel, with the margins of the host's interface file,
    // run on the shared print information: "runPageLayout:". OK gives every open diagram the new
    // page size.
    void runPageLayout(pf::Object* sender);
    static ZDPageLayout& pageLayoutPanel();
    // The inspectors panel of the libraries, for the window's canvas view: "showInspectorPanel:".
    void showInspectorPanel(pf::Object* sender);
    void updateDocumentEdited() override;
    // "closeDocument:", as a person closes a document.
    bool closeByPerson(pf::Object* sender);
    // The close button and File > Close (which closes the window in front, a panel as well) run the
    // same close; the document closes its window itself.
    bool windowShouldClose(pf::Window&) override;
    // The window's texts are typed in the canvas's field editor, which records the typing in the
    // document and hands Tab on to the canvas view. Panels keep the plain one: a value typed into
    // an inspector is no step of the document.
    pf::View* windowWillReturnFieldEditor(pf::Window&, pf::Object* client) override;
    // The selection, or the grid, changed: the visible inspectors show it.
    void cvInspectorUpdate(pf::Object& view) override;
    void cvGridInspectorUpdate(pf::Object& view) override;

    ZCPCanvas& canvas() const { return *m_canvas; }
    // Null until the document is first ordered front.
    pf::Window* window() const { return m_window.get(); }
    ZCCanvasViewWithTools* view() const { return m_view.get(); }

    ~DiagramDocument() override;

private:
    void makeWindow();
    // What a person draws first: symbols with centred texts, lines with an arrowhead whose labels
    // stand on the canvas's colour.
    void setUpDefaults(const DiagramView&);
    void documentDidClose(pf::Notification&);
    void documentWillRevert(pf::Notification&);

    pf::Ref<ZCPCanvas> m_canvas;
    // The view's display data as read, until a window's view takes it; written back while the
    // document has no view.
    pf::Ref<pf::Dictionary> m_viewArchive;
    pf::Ref<pf::Window> m_window;
    pf::Ref<ZCCanvasViewWithTools> m_view;
    pf::Ref<pf::View> m_fieldEditor;
};

// The host's application delegate: the document controller, with the preferences panel of the host's
// interface files behind "showPreferencesPanel:".
class HostController : public ZDController {
public:
    PF_CLASS();
    static pf::Ref<HostController> make() { return pf::make<HostController>(); }

    void showPreferencesPanel(pf::Object* sender);

    // Whether the application ends when a person closes its last document, as a host on the desktop
    // does; the headless jobs keep running.
    void setEndsWithLastDocument(bool flag) { m_endsWithLastDocument = flag; }
    // A person closed a document.
    void documentClosedByPerson();

protected:
    HostController() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
    pf::Ref<ZDPreferencePanel> m_preferences;
    bool m_endsWithLastDocument{false};
};

// Registers the libraries' classes and the host's document class once.
void registerHostClasses();

// Makes the shared application the host: a document controller as its delegate, making and opening
// diagrams, the host's main menu, and a font panel that follows the selection. What it makes at
// launch is the controller's to decide.
pf::Ref<HostController> installHost();
