#include <ZeltDraw/ZCGradedFill.h>
#include <ZeltDraw/ZCPrintView.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Geometry.h>
#include <pf/PS.h>
#include <pf/PrintInfo.h>
#include <pf/ScrollView.h>
#include <pf/String.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace {

// An opaque white strip that hides the neighbouring pages' content within a margin.
class ZCMarginView final : public pf::View {
public:
    bool isOpaque() const override { return true; }
    void drawRect(const pf::Rect& r) override
    {
        pf::ps::setgray(pf::gray::White);
        pf::ps::rectfill(r);
    }
};

std::string rtfFor(pf::PrintInfo& info, std::string_view key)
{
    pf::Object* value = info.dictionary().objectForKey(std::string(key));
    if (auto* data = dynamic_cast<pf::Data*>(value))
        return std::string(data->view());
    if (auto* string = dynamic_cast<pf::String*>(value))
        return string->str();
    return {};
}

std::string stringFromSize(pf::Size size)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "{%g, %g}", double(size.width), double(size.height));
    return buffer;
}

std::optional<pf::Size> sizeFromString(const std::string& text)
{
    double w = 0;
    double h = 0;
    if (std::sscanf(text.c_str(), "{%lf, %lf}", &w, &h) != 2)
        return std::nullopt;
    return pf::Size{float(w), float(h)};
}

float heightOf(const pf::Ref<pf::Text>& text)
{
    return text ? text->frame().size.height : 0;
}

std::optional<pf::Size> storedPrintArea(pf::PrintInfo& info)
{
    if (auto* area = dynamic_cast<pf::String*>(info.dictionary().objectForKey(std::string(ZCPrintAreaKey))))
        return sizeFromString(area->str());
    return std::nullopt;
}

// The paper less the header, the footer and the margins; the texts are made from the print
// information when none are given.
pf::Size areaWithin(pf::PrintInfo& info, pf::Text* header, pf::Text* footer)
{
    pf::Size paper = info.paperSize();
    float height = paper.height;
    pf::Ref<pf::Text> made;
    std::string headerRTF = rtfFor(info, ZCPrintHeaderKey);
    if (!headerRTF.empty()) {
        if (!header)
            header = (made = ZCPrintView::textContaining(headerRTF, info)).get();
        height -= header ? header->frame().size.height : 0;
    }
    std::string footerRTF = rtfFor(info, ZCPrintFooterKey);
    if (!footerRTF.empty()) {
        if (!footer)
            footer = (made = ZCPrintView::textContaining(footerRTF, info)).get();
        height -= footer ? footer->frame().size.height : 0;
    }
    return {paper.width - info.leftMargin() - info.rightMargin(),
        height - info.topMargin() - info.bottomMargin()};
}

// How many pieces of `piece` cover `length`: less than a point over a whole number of pieces is no
// new piece, so that a canvas page never spills onto a sheet of its own for a paper measured a
// fraction of a point smaller.
int piecesFor(float length, float piece)
{
    int pieces = std::max(1, static_cast<int>(std::ceil(length / piece)));
    if (pieces > 1 && length - static_cast<float>(pieces - 1) * piece < 1)
        --pieces;
    return pieces;
}

// Whole pages across, times the pages down.
int pageCount(pf::Size pages)
{
    return static_cast<int>(std::trunc(std::trunc(pages.width) * pages.height));
}

} // namespace

// The wrapper.

PF_DEFINE_CLASS(ZCPrintSubview, pf::View);

pf::Ref<ZCPrintSubview> ZCPrintSubview::viewForView(pf::View& view)
{
    pf::Ref<ZCPrintSubview> sub = pf::make<ZCPrintSubview>();
    sub->setFrame(view.frame());
    sub->setView(&view);
    return sub;
}

ZCPrintSubview::~ZCPrintSubview()
{
    setView(nullptr);
}

void ZCPrintSubview::setView(pf::View* view)
{
    if (view == m_view.get())
        return;
    if (pf::Ref<pf::View> old = m_view) {
        old->removeFromSuperview();
        old->setFrame(m_oldFrame);
        if (pf::View* home = m_oldSuperview.get())
            home->addSubview(*old);
        pf::Window* window = m_responderWindow.get();
        if (pf::View* responder = m_responder.get(); window && responder && responder->window() == window)
            window->makeFirstResponder(responder);
    }
    m_view = view;
    m_responderWindow = nullptr;
    m_responder = nullptr;
    if (!view) {
        removeFromSuperview();
        return;
    }
    m_oldSuperview = view->superview();
    m_oldFrame = view->frame();
    if (pf::Window* window = view->window()) {
        auto* responder = dynamic_cast<pf::View*>(window->firstResponder());
        if (responder && responder->isDescendantOf(*view)) {
            m_responderWindow = window;
            m_responder = responder;
        }
    }
    // One of the view's units is one unit on paper, however far the view is zoomed.
    setFrameSize(view->bounds().size);
    setBounds({{0, 0}, view->frame().size});
    pf::Ref<pf::View> keep(view);
    view->removeFromSuperview();
    view->setFrameOrigin({0, 0});
    addSubview(*view);
}

// The print view.

PF_DEFINE_CLASS(ZCPrintView, pf::View);

// Never freed: the shared instance lives as long as the process.
ZCPrintView& ZCPrintView::instance()
{
    static ZCPrintView* shared = [] {
        pf::Ref<ZCPrintView> view = pf::make<ZCPrintView>();
        view->setFrame({{0, 0}, {20, 20}});
        view->m_window = pf::Window::make({{0, 0}, {300, 300}}, 0);
        view->m_scrollView = pf::make<pf::ScrollView>(pf::Rect{{0, 0}, {300, 300}});
        view->m_scrollView->setHasVerticalScroller(true);
        view->m_scrollView->setHasHorizontalScroller(true);
        view->m_scrollView->setDocumentView(view.get());
        view->m_window->setContentView(view->m_scrollView.get());
        return view.leakRef();
    }();
    return *shared;
}

// Nothing stored is computed afresh each time, so that it follows the paper, margins, header and
// footer until the host stores an area of its own.
pf::Size ZCPrintView::printArea(pf::PrintInfo& info)
{
    if (std::optional<pf::Size> stored = storedPrintArea(info))
        return *stored;
    return areaWithin(info, nullptr, nullptr);
}

pf::Size ZCPrintView::resetPrintAreaInPrintInfo(pf::PrintInfo& info, pf::Text* header, pf::Text* footer)
{
    pf::Size area = areaWithin(info, header, footer);
    info.dictionary().setObject(pf::String::make(stringFromSize(area)), std::string(ZCPrintAreaKey));
    return area;
}

pf::Size ZCPrintView::pagesCovering(pf::Size content, pf::Size area)
{
    if (!(area.width > 0 && area.height > 0))
        return {1, 1};
    return {float(piecesFor(content.width, area.width)), float(piecesFor(content.height, area.height))};
}

pf::Size ZCPrintView::jobPrintArea() const
{
    pf::PrintInfo& info = printInfo();
    if (std::optional<pf::Size> stored = storedPrintArea(info))
        return *stored;
    return m_jobArea ? *m_jobArea : areaWithin(info, nullptr, nullptr);
}

pf::Ref<pf::Text> ZCPrintView::textContaining(std::string_view rtf, pf::PrintInfo& info)
{
    pf::Size paper = info.paperSize();
    return textContaining(rtf,
        {paper.width - info.leftMargin() - info.rightMargin(),
            paper.height - info.topMargin() - info.bottomMargin()});
}

pf::Ref<pf::Text> ZCPrintView::textContaining(std::string_view rtf, pf::Size maxSize)
{
    if (rtf.empty())
        return nullptr;
    pf::Ref<pf::Text> text = pf::Text::make({{0, 0}, {maxSize.width, 20}});
    text->setRichText(true);
    text->setVerticallyResizable(true);
    text->setMinSize({0, 0});
    text->setMaxSize(maxSize);
    text->setDrawsBackground(true);
    text->setBackgroundColor(*pf::Color::calibratedWhite(1, 1));
    text->replaceCharactersInRange(0, text->textLength(), rtf);
    // Filling selects what was read; a printed header shows no selection.
    text->selectNull();
    text->setFrame({{0, 0}, {maxSize.width, text->frame().size.height}});
    text->sizeToFit();
    text->setFrameSize({maxSize.width, text->frame().size.height});
    return text;
}

pf::PrintInfo& ZCPrintView::printInfo() const
{
    if (m_printInfo)
        return *m_printInfo;
    if (pf::PrintOperation* running = pf::PrintOperation::current())
        return running->printInfo();
    return pf::PrintInfo::shared();
}

bool ZCPrintView::printView(pf::View& view)
{
    // The view is shared: the info an earlier job was given answers questions about that job, but
    // a new one prints with the page layout's.
    pf::PrintOperation* running = pf::PrintOperation::current();
    return printView(view, running ? running->printInfo() : pf::PrintInfo::shared());
}

bool ZCPrintView::printView(pf::View& view, pf::PrintInfo& info)
{
    return printViews({pf::Ref<pf::View>(&view)}, info);
}

bool ZCPrintView::printViews(const std::vector<pf::Ref<pf::View>>& views, pf::PrintInfo& info)
{
    m_views = views;
    m_printInfo = &info;
    struct Forget {
        ZCPrintView& view;
        ~Forget() { view.m_views.clear(); }
    } forget{*this};
    return runPrint();
}

// Whatever happens while printing, the printed view goes back to its window.
bool ZCPrintView::runPrint()
{
    if (m_views.empty())
        return false;
    struct End {
        ZCPrintView& view;
        ~End() { view.endJob(); }
    } end{*this};
    pf::PrintInfo& info = printInfo();
    setUpPaper(info);
    // The pages carry their own margins: the platform prints each page rectangle edge to edge.
    m_edgeToEdge = info.copy();
    m_edgeToEdge->setLeftMargin(0);
    m_edgeToEdge->setRightMargin(0);
    m_edgeToEdge->setTopMargin(0);
    m_edgeToEdge->setBottomMargin(0);
    m_edgeToEdge->setHorizontallyCentered(false);
    m_edgeToEdge->setVerticallyCentered(false);
    pf::Ref<pf::PrintOperation> operation = pf::PrintOperation::printOperation(*this, m_edgeToEdge.get());
    return operation->runOperation();
}

void ZCPrintView::setUpPaper(pf::PrintInfo& info)
{
    m_paperRect = {{0, 0}, info.paperSize()};
    for (const pf::Ref<pf::Text>& text : {m_headerText, m_footerText})
        if (text)
            text->removeFromSuperview();
    m_headerText = textContaining(rtfFor(info, ZCPrintHeaderKey), info);
    m_footerText = textContaining(rtfFor(info, ZCPrintFooterKey), info);
    // Stored nowhere: a print area the host stored is used in its place.
    m_jobArea = areaWithin(info, m_headerText.get(), m_footerText.get());
}

// The printer may take another paper, or turn it, before the pages are counted: the pages are laid
// out on the paper they are printed on, and the print information keeps the choice.
void ZCPrintView::takePrinterPaper()
{
    if (!m_edgeToEdge)
        return;
    pf::PrintInfo& info = printInfo();
    pf::Size paper = m_edgeToEdge->paperSize();
    if (paper == info.paperSize())
        return;
    info.setPaperSize(paper);
    setUpPaper(info);
}

void ZCPrintView::endJob()
{
    m_jobArea.reset();
    m_edgeToEdge = nullptr;
    for (pf::Ref<pf::Text>* text : {&m_headerText, &m_footerText})
        if (*text) {
            (*text)->removeFromSuperview();
            *text = nullptr;
        }
    if (m_sub) {
        pf::Ref<ZCPrintSubview> sub = std::move(m_sub);
        sub->setView(nullptr);
    }
}

void ZCPrintView::beginSetup()
{
    ZCGradedFill::setupPostscriptContext();
}

void ZCPrintView::drawRect(const pf::Rect& r)
{
    pf::ps::setgray(pf::gray::White);
    pf::ps::rectfill(r);
}

pf::Size ZCPrintView::pageDimensionsFor(pf::View& view)
{
    if (auto* printable = dynamic_cast<ZCPrintableView*>(&view))
        if (std::optional<pf::Size> pages = printable->printablePages())
            return *pages;
    return {1, 1};
}

pf::View& ZCPrintView::printableViewFor(pf::View& view)
{
    if (auto* printable = dynamic_cast<ZCPrintableView*>(&view))
        if (pf::View* other = printable->printableView())
            return *other;
    return view;
}

pf::View* ZCPrintView::viewForPage(int page, int& start, int& end) const
{
    start = 1;
    end = 0;
    pf::View* found = nullptr;
    for (const pf::Ref<pf::View>& v : m_views) {
        if (page != -1 && end >= page)
            break;
        start = end;
        end += pageCount(pageDimensionsFor(*v));
        found = v.get();
    }
    return found;
}

bool ZCPrintView::knowsPagesFirst(int& first, int& last)
{
    if (m_views.empty())
        return false;
    takePrinterPaper();
    int start = 0;
    int end = 0;
    viewForPage(-1, start, end);
    first = 1;
    last = end;
    return true;
}

pf::Rect ZCPrintView::rectForPage(int page)
{
    int start = 0;
    int end = 0;
    pf::View* view = viewForPage(page, start, end);
    if (!view)
        return pf::ZeroRect;
    pf::View& printable = printableViewFor(*view);
    if (!m_sub || m_sub->view() != &printable)
        setCurrentDoc(*view);
    return setCurrentPage(page - start);
}

void ZCPrintView::setCurrentDoc(pf::View& view)
{
    pf::PrintInfo& info = printInfo();
    pf::Size area = jobPrintArea();
    pf::View& printable = printableViewFor(view);
    std::string name = "NoPrintableDocumentName";
    if (auto* p = dynamic_cast<ZCPrintableView*>(&view))
        if (std::optional<std::string> n = p->printableDocumentName())
            name = *n;
    info.dictionary().setObject(pf::String::make(name), std::string(ZCPrintingDocumentNameKey));

    float extra = info.topMargin() + info.bottomMargin() + heightOf(m_headerText) + heightOf(m_footerText);
    if (!m_sub) {
        m_sub = ZCPrintSubview::viewForView(printable);
        // Below the header, so that header, content and footer follow one another down the page.
        m_sub->setFrameOrigin({info.leftMargin(), info.bottomMargin() + heightOf(m_headerText)});
        addSubview(*m_sub);
        if (m_headerText)
            addSubview(*m_headerText);
        if (m_footerText)
            addSubview(*m_footerText);
    } else {
        m_sub->setView(&printable);
    }
    pf::Size content = printable.bounds().size;
    setFrameSize({info.leftMargin() + content.width + info.rightMargin(), extra + content.height});
    // A view that counts its pages is printed in that grid, whatever its content's size, so that
    // the pages numbered are the pages laid out. One that does not is covered with whole pages.
    std::optional<pf::Size> counted;
    if (auto* p = dynamic_cast<ZCPrintableView*>(&view))
        counted = p->printablePages();
    if (counted) {
        m_cols = std::max(1, static_cast<int>(std::trunc(counted->width)));
        m_rows = std::max(1, (pageCount(*counted) + m_cols - 1) / m_cols);
    } else {
        pf::Size pages = pagesCovering(content, area);
        m_cols = static_cast<int>(pages.width);
        m_rows = static_cast<int>(pages.height);
    }
}

pf::Rect ZCPrintView::rectForRow(int row, int col) const
{
    pf::Size area = jobPrintArea();
    return {
        {col > 0 ? float(col) * area.width : 0, row > 0 ? float(row) * area.height : 0}, m_paperRect.size};
}

pf::Rect ZCPrintView::setCurrentPage(int page)
{
    pf::PrintInfo& info = printInfo();
    pf::Size area = jobPrintArea();
    pf::Rect r = rectForRow((page - 1) / m_cols, (page - 1) % m_cols);
    if (m_footerText) {
        m_footerText->setFrameOrigin({info.leftMargin() + r.origin.x,
            r.origin.y + r.size.height - heightOf(m_footerText) - info.topMargin()});
        if (area.width > m_footerText->frame().size.width)
            m_footerText->setFrameSize({area.width, heightOf(m_footerText)});
    }
    if (m_headerText) {
        m_headerText->setFrameOrigin({info.leftMargin() + r.origin.x, r.origin.y + info.bottomMargin()});
        if (area.width > m_headerText->frame().size.width)
            m_headerText->setFrameSize({area.width, heightOf(m_headerText)});
    }
    placeMarginViewsInRect(r);
    return r;
}

void ZCPrintView::placeMarginViewsInRect(const pf::Rect& r)
{
    pf::PrintInfo& info = printInfo();
    if (m_marginViews.empty())
        for (int i = 0; i < 4; ++i)
            m_marginViews.push_back(pf::make<ZCMarginView>());
    const pf::Rect frames[] = {
        {r.origin, {r.size.width, info.bottomMargin()}},
        {{r.origin.x, r.origin.y + r.size.height - info.topMargin()}, {r.size.width, info.topMargin()}},
        {r.origin, {info.leftMargin(), r.size.height}},
        {{r.origin.x + r.size.width - info.rightMargin(), r.origin.y}, {info.rightMargin(), r.size.height}},
    };
    for (int i = 0; i < 4; ++i) {
        m_marginViews[i]->setFrame(frames[i]);
        placeOnTop(*m_marginViews[i]);
    }
}

void ZCPrintView::placeOnTop(pf::View& view)
{
    pf::Ref<pf::View> keep(&view);
    view.removeFromSuperview();
    addSubview(view);
}
