#pragma once

#include <optional>
#include <pf/PrintOperation.h>
#include <pf/View.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>
#include <vector>

class ZCGraphic;

// An off-screen view that draws a list of canvas graphics, the last of the list first; the
// pictures of copied graphics are made from it.
class ZCCopyView : public pf::View {
public:
    PF_CLASS();

    // Not retained: the caller keeps the graphics while the view draws them.
    void setGraphics(const std::vector<pf::Ref<ZCGraphic>>& graphics) { m_graphics = &graphics; }
    // Frame size: the union of the graphics' rotated drawing bounds, rounded up; bounds origin: its
    // origin. An empty list changes nothing.
    void sizeToFit();
    void drawRect(const pf::Rect&) override;
    bool isFlipped() const override { return true; }

private:
    const std::vector<pf::Ref<ZCGraphic>>* m_graphics{nullptr};
};

namespace pf {
class PrintInfo;
class ScrollView;
class Text;
class Window;
} // namespace pf

// What a printed view may answer; the host application adds it to the views it prints. Each
// default means the view does not answer.
class ZCPrintableView {
public:
    virtual ~ZCPrintableView() = default;
    // The view to draw in place of this one.
    virtual pf::View* printableView() { return nullptr; }
    // Pages across (width) and down (height), printed in that grid row by row, each page one print
    // area from the view's top left, whatever the view's size; nothing: one page.
    virtual std::optional<pf::Size> printablePages() { return std::nullopt; }
    virtual std::optional<std::string> printableDocumentName() { return std::nullopt; }
};

// Keys of the print information's dictionary that the host fills: the header's and footer's RTF
// (data or string, empty for none); and those the print view fills: the print area (a size in
// points, "{width, height}") and the name of the document being printed.
inline constexpr std::string_view ZCPrintHeaderKey = "header";
inline constexpr std::string_view ZCPrintFooterKey = "footer";
inline constexpr std::string_view ZCPrintAreaKey = "printArea";
inline constexpr std::string_view ZCPrintingDocumentNameKey = "printingDocumentName";

// Holds the printed view for a job, and puts it back where it came from afterwards.
class ZCPrintSubview : public pf::View {
public:
    static pf::Ref<ZCPrintSubview> viewForView(pf::View&);
    ~ZCPrintSubview() override;
    PF_CLASS();
    void setView(pf::View*);
    pf::View* view() const { return m_view.get(); }
    void drawRect(const pf::Rect&) override { }

private:
    pf::Ref<pf::View> m_view;
    pf::Weak<pf::View> m_oldSuperview;
    pf::Rect m_oldFrame;
    // The first responder the view or one of its subviews was, and in which window: it is again
    // when the view goes back.
    pf::Weak<pf::Window> m_responderWindow;
    pf::Weak<pf::View> m_responder;
};

// The one off-screen view every print job goes through: it wraps each printed view in turn, adds
// the page margins, a header and a footer, and numbers the pages of all the views one after the
// other, across first, then down.
class ZCPrintView : public pf::View, public pf::ViewPrinting {
public:
    static ZCPrintView& instance();
    PF_CLASS();

    // Computes the print area (the paper less header, footer and margins) and stores it.
    static pf::Size resetPrintAreaInPrintInfo(
        pf::PrintInfo&, pf::Text* header = nullptr, pf::Text* footer = nullptr);
    static pf::Ref<pf::Text> textContaining(std::string_view rtf, pf::PrintInfo&);
    static pf::Ref<pf::Text> textContaining(std::string_view rtf, pf::Size maxSize);
    // The stored print area; without one, the area computed now, stored nowhere. A job prints with
    // the stored area, as a host that tiles its pages overlapping stores it.
    static pf::Size printArea(pf::PrintInfo&);
    // Pages across (width) and down (height) that cover the content in pieces of the print area, at
    // least one each; a view printed with as many as its `printablePages` is printed whole.
    static pf::Size pagesCovering(pf::Size content, pf::Size area);

    // Answers whether anything was printed. The printed views are back in their places afterwards,
    // however the job ended.
    bool printView(pf::View&);
    bool printView(pf::View&, pf::PrintInfo&);
    bool printViews(const std::vector<pf::Ref<pf::View>>&, pf::PrintInfo&);

    bool knowsPagesFirst(int& first, int& last) override;
    pf::Rect rectForPage(int page) override;
    void beginSetup() override;
    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    void drawRect(const pf::Rect&) override;

    // The view holding the page, the pages before it (start) and the pages up to its last (end);
    // page -1 walks every view, so end is the total.
    pf::View* viewForPage(int page, int& start, int& end) const;
    static pf::Size pageDimensionsFor(pf::View&);
    static pf::View& printableViewFor(pf::View&);
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    pf::Rect rectForRow(int row, int col) const;
    pf::PrintInfo& printInfo() const;

private:
    bool runPrint();
    void setCurrentDoc(pf::View&);
    pf::Rect setCurrentPage(int page);
    void placeMarginViewsInRect(const pf::Rect&);
    void placeOnTop(pf::View&);
    void endJob();
    // The paper rectangle, the header and footer and the print area of a job on the paper of the
    // print information.
    void setUpPaper(pf::PrintInfo&);
    void takePrinterPaper();
    // The stored print area, else the one computed for the running job with its header and footer.
    pf::Size jobPrintArea() const;

    pf::Ref<ZCPrintSubview> m_sub;
    pf::Ref<pf::Window> m_window;
    pf::Ref<pf::ScrollView> m_scrollView;
    pf::Ref<pf::Text> m_headerText;
    pf::Ref<pf::Text> m_footerText;
    std::vector<pf::Ref<pf::View>> m_views;
    pf::Rect m_paperRect;
    std::optional<pf::Size> m_jobArea;
    int m_rows{1};
    int m_cols{1};
    pf::Ref<pf::PrintInfo> m_printInfo;
    // What the running job prints with: the print information without margins.
    pf::Ref<pf::PrintInfo> m_edgeToEdge;
    std::vector<pf::Ref<pf::View>> m_marginViews;
};
