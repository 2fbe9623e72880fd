#pragma once

#include <pf/Geometry.h>
#include <pf/GraphicsTypes.h>
#include <pf/Object.h>
#include <vector>

namespace pf {

class CairoContext;
class Data;
class PrintInfo;
class PrintOperation;
class View;

// What a printed view may answer about its pages. The view derives from this interface too. Each
// default means "does not respond": the job cuts the view's bounds into pages itself.
class ViewPrinting {
public:
    virtual ~ViewPrinting() = default;
    // Whether the view numbers its own pages; when it does, the job prints pages first to last and
    // asks rectForPage for each just before drawing it, so the view may set itself up for the page.
    virtual bool knowsPagesFirst(int& /*first*/, int& /*last*/) { return false; }
    // The part of the view (bounds coordinates) that the page shows.
    virtual Rect rectForPage(int /*page*/) { return ZeroRect; }
    // The document's set-up, before the first page is drawn.
    virtual void beginSetup() { }
};

// Where jobs of pages go besides their document. A host with a display installs one that asks the
// person for a printer before the pages are drawn and hands that printer the document afterwards.
class Printer {
public:
    virtual ~Printer() = default;
    // Before a job of pages is drawn; the printer may set the job's paper. False cancels the job.
    virtual bool willPrint(PrintOperation&) = 0;
    // The job's document is drawn (data()).
    virtual void didPrint(PrintOperation&) = 0;
};

// A print job: draws a view's pages, through its own drawing, into a PostScript or PDF document, or
// a rectangle of it into EPS. While it runs it is the current operation, and its context draws for
// the printer (or EPS), so the drawing code can tell.
class PrintOperation final : public Object {
public:
    // The job prints on the paper of the print information, within its margins, pages placed as it
    // says. The print information is the shared one when none is given. EPS is made only of a
    // rectangle: asking for it here raises the invalid-argument exception.
    static Ref<PrintOperation> printOperation(
        View&, PrintInfo* = nullptr, DocumentFormat = DocumentFormat::PostScript);
    // One page of EPS whose bounding box is the rectangle (view bounds coordinates).
    static Ref<PrintOperation> EPSOperation(View&, const Rect&, PrintInfo* = nullptr);
    static Ref<PrintOperation> PDFOperation(View&, const Rect&, PrintInfo* = nullptr);

    // The operation running now; null between jobs.
    static PrintOperation* current();

    PF_CLASS();

    View& view() const { return *m_view; }
    PrintInfo& printInfo() const { return *m_printInfo; }
    DocumentFormat format() const { return m_format; }
    // A printer may turn a job of pages from PostScript into PDF, or back, before the pages are drawn
    // (a print to a file whose name says the format); another change raises the invalid-argument
    // exception.
    void setFormat(DocumentFormat);
    bool isEPSOperation() const { return m_format == DocumentFormat::EPS; }

    // Draws the pages. Answers false, making nothing, when there is no page to print or the printer
    // cancelled; raises the invalid-argument exception for a rectangle without area. A job of pages
    // goes to the print information's save path when it has one (a file that cannot be written
    // raises), else to the installed printer, if any; the document is kept either way.
    bool runOperation();

    // Installs the printer (null: none) and answers the one it replaces. The caller keeps it alive.
    static Printer* setPrinter(Printer*);
    // The page being drawn, counted as the view counts them; 0 outside a job.
    int currentPage() const { return m_currentPage; }
    // The rectangles of the view that the last run printed, page after page.
    const std::vector<Rect>& printedRects() const { return m_printed; }
    // The document the last run made; null before.
    Data* data() const { return m_data.get(); }
    // The context drawing the job; null outside a job.
    CairoContext* context() const { return m_context.get(); }

    PrintOperation(View&, PrintInfo&, DocumentFormat, const Rect& area);
    ~PrintOperation() override;

private:
    struct Page {
        int number;
        Rect rect;
        // The view numbers its pages: the rectangle is asked for when the page is drawn.
        bool askWhenDrawn{false};
    };
    std::vector<Page> pages(float& scale);
    void printPages(const std::vector<Page>&, float scale);

    Ref<View> m_view;
    Ref<PrintInfo> m_printInfo;
    DocumentFormat m_format;
    Rect m_area;
    int m_currentPage{0};
    std::vector<Rect> m_printed;
    Ref<Data> m_data;
    Ref<CairoContext> m_context;
};

// The view's rectangle as EPS or PDF data, through an operation of that kind.
Ref<Data> dataWithEPSInsideRect(View&, const Rect&);
Ref<Data> dataWithPDFInsideRect(View&, const Rect&);

} // namespace pf
