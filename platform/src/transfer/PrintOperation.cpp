/*
 * Prints a view into a PostScript, PDF or EPS document, either as pages on paper or as one picture
 * of a rectangle. A run first decides which of the two it is and asks the installed printer for
 * leave, then cuts the view into pages, draws them one by one and keeps the finished data. A job
 * of pages is then written to the save path or, without one, reported to the printer. While pages
 * are drawn the operation is reachable as the current one, and nested operations restore the outer
 * one when they end.
 */
#include <algorithm>
#include <cmath>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/PropertyList.h>
#include <pf/View.h>

namespace pf {

namespace {

PrintOperation*& running()
{
    static PrintOperation* operation = nullptr;
    return operation;
}

// How many pieces of `piece` cover `length`; a hair over a whole number of pieces is no new piece.
int piecesFor(float length, float piece)
{
    // For pieces of 500, a length of 1000 gives 2 and 1001 gives 3. Without the small allowance,
    // rounding in the scaled page size could add an almost empty page. The result is at least 1.
    return std::max(1, static_cast<int>(std::ceil(length / piece - 1e-4f)));
}

// Keeps the operation current while it draws, also when the drawing raises.
class Running {
public:
    explicit Running(PrintOperation& operation)
        : m_previous(std::exchange(running(), &operation))
    {
    }
    ~Running() { running() = m_previous; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    PrintOperation* m_previous;
};

// A plain pointer that is not owned: the printer must outlive its installation. setPrinter hands
// back the previous one so that a caller can restore it.
Printer* installedPrinter = nullptr;

} // namespace

Printer* PrintOperation::setPrinter(Printer* printer)
{
    return std::exchange(installedPrinter, printer);
}

PrintOperation::PrintOperation(View& view, PrintInfo& info, DocumentFormat format, const Rect& area)
    : m_view(view)
    , m_printInfo(info)
    , m_format(format)
    , m_area(area)
{
}

PrintOperation::~PrintOperation() = default;

Ref<PrintOperation> PrintOperation::printOperation(View& view, PrintInfo* info, DocumentFormat format)
{
    if (format == DocumentFormat::EPS)
        raise(InvalidArgumentException, "EPS is printed from a rectangle of the view");
    return make<PrintOperation>(view, info ? *info : PrintInfo::shared(), format, ZeroRect);
}

Ref<PrintOperation> PrintOperation::EPSOperation(View& view, const Rect& rect, PrintInfo* info)
{
    return make<PrintOperation>(view, info ? *info : PrintInfo::shared(), DocumentFormat::EPS, rect);
}

Ref<PrintOperation> PrintOperation::PDFOperation(View& view, const Rect& rect, PrintInfo* info)
{
    return make<PrintOperation>(view, info ? *info : PrintInfo::shared(), DocumentFormat::PDF, rect);
}

void PrintOperation::setFormat(DocumentFormat format)
{
    auto page = [](DocumentFormat f) { return f == DocumentFormat::PostScript || f == DocumentFormat::PDF; };
    // m_context is set while printPages draws, so the format cannot change under a document
    // already opened for the old one.
    if (!page(format) || !page(m_format) || !isEmptyRect(m_area) || m_context)
        raise(InvalidArgumentException, "Only a job of pages not yet drawn is printed as PostScript or PDF");
    m_format = format;
}

PrintOperation* PrintOperation::current()
{
    return running();
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(PrintOperation, Object);

bool PrintOperation::runOperation()
{
    // One nonzero side is enough to count as a rectangle, so 100 by 0 raises below instead of
    // quietly printing pages. An area with both sides zero means a job of pages, except for EPS,
    // which needs a rectangle.
    bool ofRect = m_format == DocumentFormat::EPS || m_area.size.width != 0 || m_area.size.height != 0;
    if (ofRect && isEmptyRect(m_area))
        raise(InvalidArgumentException, "Cannot print a rectangle of %g by %g points", m_area.size.width,
            m_area.size.height);
    // Only a job of pages goes where the print information says; pictures of a rectangle are data.
    Printer* printer = !ofRect && m_printInfo->savePath().empty() ? installedPrinter : nullptr;
    // Asked before any page is cut or drawn, so a refusal leaves the data of an earlier run
    // untouched.
    if (printer && !printer->willPrint(*this))
        return false;
    float scale = 1;
    std::vector<Page> cut = pages(scale);
    if (cut.empty())
        return false;
    printPages(cut, scale);
    const std::string& path = m_printInfo->savePath();
    if (!ofRect && !path.empty() && !writeTextFile(path, m_data->view(), true))
        raise(GenericException, "Cannot write the printed document to %s", path.c_str());
    if (printer)
        printer->didPrint(*this);
    return true;
}

std::vector<PrintOperation::Page> PrintOperation::pages(float& scale)
{
    // Chooses the pages in order of precedence: the given rectangle, then the pages a ViewPrinting
    // view says it knows, then the view's bounds cut to the paper. `scale` is set only by the last
    // way and stays 1 otherwise.
    scale = 1;
    if (!isEmptyRect(m_area))
        return {{1, m_area}};
    std::vector<Page> cut;
    if (auto* printing = dynamic_cast<ViewPrinting*>(m_view.get())) {
        // This starting range is empty, so a view that claims to know its pages but sets no range
        // prints none, and runOperation returns false.
        int first = 1;
        int last = 0;
        if (printing->knowsPagesFirst(first, last)) {
            // The view is asked for each page's rectangle just before that page is drawn: it may
            // set itself up for the page as it answers.
            for (int page = first; page <= last; ++page)
                cut.push_back({page, ZeroRect, true});
            return cut;
        }
    }

    // Cut the bounds into pieces of the area within the margins, across and then down, from the top.
    Rect bounds = m_view->bounds();
    if (isEmptyRect(bounds))
        return cut;
    Size area = m_printInfo->imageableSize();
    PrintingPagination across = m_printInfo->horizontalPagination();
    PrintingPagination down = m_printInfo->verticalPagination();
    // Fit shrinks but never enlarges, and the smaller factor serves both directions to keep
    // proportions. Bounds 936 wide on an area 468 by 648 give a scale of 0.5, so one page then
    // covers 936 by 1296 units of the view.
    float fitAcross = across == PrintingPagination::Fit ? std::min(1.0f, area.width / bounds.size.width) : 1;
    float fitDown = down == PrintingPagination::Fit ? std::min(1.0f, area.height / bounds.size.height) : 1;
    scale = std::min(fitAcross, fitDown);
    float pageWidth = area.width / scale;
    float pageHeight = area.height / scale;
    // Only Auto spreads over several pages; in the other modes one piece is cut, and what lies
    // beyond it is left out.
    int columns = across == PrintingPagination::Auto ? piecesFor(bounds.size.width, pageWidth) : 1;
    int rows = down == PrintingPagination::Auto ? piecesFor(bounds.size.height, pageHeight) : 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            Rect piece;
            piece.origin.x = bounds.origin.x + static_cast<float>(column) * pageWidth;
            piece.size.width = std::min(pageWidth, bounds.maxX() - piece.origin.x);
            piece.size.height
                = std::min(pageHeight, bounds.size.height - static_cast<float>(row) * pageHeight);
            // Row 0 must hold the top of the view, which is the low y in a flipped view and the
            // high y otherwise. Unflipped bounds from 0 to 1000 with pages 648 high give row 0
            // from 352 to 1000 and row 1 from 0 to 352.
            piece.origin.y = m_view->isFlipped()
                ? bounds.origin.y + static_cast<float>(row) * pageHeight
                : bounds.maxY() - static_cast<float>(row) * pageHeight - piece.size.height;
            cut.push_back({static_cast<int>(cut.size()) + 1, piece});
        }
    }
    return cut;
}

void PrintOperation::printPages(const std::vector<Page>& cut, float scale)
{
    bool ofRect = !isEmptyRect(m_area);
    PrintInfo& info = *m_printInfo;
    Size paper = ofRect ? m_area.size : info.paperSize();
    Size area = info.imageableSize();
    // Holds the operation in case drawing drops the last outside reference. It is declared before
    // the two guards, so it is released after they have touched the operation.
    Ref<PrintOperation> protect{*this};
    Running current(*this);
    m_printed.clear();
    m_context = CairoContext::forDocument(m_format, paper);
    struct Finish {
        PrintOperation& operation;
        ~Finish()
        {
            operation.m_currentPage = 0;
            operation.m_context = nullptr;
        }
    } finish{*this};
    auto* printing = dynamic_cast<ViewPrinting*>(m_view.get());
    if (printing) {
        GraphicsContext::Focus focus(*m_context);
        printing->beginSetup();
    }
    for (Page page : cut) {
        m_currentPage = page.number;
        // pages() sets this flag only for a ViewPrinting view, so `printing` is not null here.
        if (page.askWhenDrawn)
            page.rect = printing->rectForPage(page.number);
        float width = page.rect.size.width * scale;
        float height = page.rect.size.height * scale;
        float x = 0;
        float y = 0;
        if (!ofRect) {
            x = info.isHorizontallyCentered() ? info.leftMargin() + (area.width - width) / 2
                                              : info.leftMargin();
            // y is measured from the bottom of the paper. On paper 792 high with a top margin of
            // 72, a piece 300 high starts at 420, its top edge against the margin.
            y = info.isVerticallyCentered() ? info.bottomMargin() + (area.height - height) / 2
                                            : paper.height - info.topMargin() - height;
        }
        m_context->gsave();
        m_context->translate(x, y);
        m_context->scale(scale, scale);
        m_view->displayRectIgnoringOpacity(page.rect, *m_context);
        m_context->grestore();
        m_context->showPage();
        // Records the rectangle actually drawn, including one the view supplied just now.
        m_printed.push_back(page.rect);
    }
    m_data = m_context->finishDocument();
}

Ref<Data> dataWithEPSInsideRect(View& view, const Rect& rect)
{
    Ref<PrintOperation> operation = PrintOperation::EPSOperation(view, rect);
    // The result can be ignored: an EPS job asks no printer and has exactly one page, so it either
    // leaves data or raises.
    operation->runOperation();
    return operation->data();
}

Ref<Data> dataWithPDFInsideRect(View& view, const Rect& rect)
{
    Ref<PrintOperation> operation = PrintOperation::PDFOperation(view, rect);
    operation->runOperation();
    return operation->data();
}

} // namespace pf
