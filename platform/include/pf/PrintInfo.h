#pragma once

#include <optional>
#include <pf/Forward.h>
#include <pf/Geometry.h>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class PaperOrientation { Portrait = 0, Landscape = 1 };
// How a view too large for one page is printed along one direction: on as many pages as it needs,
// scaled down to fit one page, or cut off at the page's edge.
enum class PrintingPagination { Auto = 0, Fit = 1, Clip = 2 };

// What a print job needs to know: the paper, its margins in points, the orientation, how views are
// cut into pages and placed on them, draft printing, and where the output goes.
class PrintInfo : public Object {
public:
    // Letter paper in portrait, margins of 72 points left and right and 90 top and bottom, automatic
    // pagination, pages centred on the paper.
    static Ref<PrintInfo> make();
    // The print information the application uses when no other is given.
    static PrintInfo& shared();
    // Null installs a fresh one.
    static void setShared(PrintInfo*);

    PF_CLASS();

    // The size in points of a known paper ("Letter", "Legal", "A4", ...), upright.
    static std::optional<Size> sizeForPaperName(std::string_view);
    // The names of the known papers, in the order a paper menu lists them.
    static std::vector<std::string_view> paperNames();

    // Naming a known paper takes its size, turned to the orientation; an unknown name changes nothing
    // and answers false.
    bool setPaperName(std::string_view);
    const std::string& paperName() const { return m.paperName; }
    // A size within a point of a known paper's, in either orientation, is that paper: it takes the
    // paper's name and size, so that a printer's paper measured in millimetres gives the same print
    // area as the paper named here. Another size is kept as it is, without a name. Either way the
    // orientation follows: landscape when it is wider than high.
    void setPaperSize(Size);
    Size paperSize() const { return m.paperSize; }
    // Turns the paper when its sides disagree with the orientation.
    void setOrientation(PaperOrientation);
    PaperOrientation orientation() const { return m.orientation; }

    float leftMargin() const { return m.leftMargin; }
    float rightMargin() const { return m.rightMargin; }
    float topMargin() const { return m.topMargin; }
    float bottomMargin() const { return m.bottomMargin; }
    void setLeftMargin(float margin) { m.leftMargin = margin; }
    void setRightMargin(float margin) { m.rightMargin = margin; }
    void setTopMargin(float margin) { m.topMargin = margin; }
    void setBottomMargin(float margin) { m.bottomMargin = margin; }
    // The paper less the margins.
    Size imageableSize() const;

    PrintingPagination horizontalPagination() const { return m.horizontalPagination; }
    PrintingPagination verticalPagination() const { return m.verticalPagination; }
    void setHorizontalPagination(PrintingPagination pagination) { m.horizontalPagination = pagination; }
    void setVerticalPagination(PrintingPagination pagination) { m.verticalPagination = pagination; }
    bool isHorizontallyCentered() const { return m.horizontallyCentered; }
    bool isVerticallyCentered() const { return m.verticallyCentered; }
    void setHorizontallyCentered(bool flag) { m.horizontallyCentered = flag; }
    void setVerticallyCentered(bool flag) { m.verticallyCentered = flag; }

    // Whether the job asks for quick, plainer output.
    bool printDraft() const { return m.printDraft; }
    void setPrintDraft(bool flag) { m.printDraft = flag; }

    // The file a print job writes its document to; with none, the job keeps the document for whoever
    // runs it.
    const std::string& savePath() const { return m.savePath; }
    void setSavePath(std::string path) { m.savePath = std::move(path); }

    // What else the application keeps with the print information, by key (a header, a footer).
    MutableDictionary& dictionary();

    // A copy with a copy of the dictionary.
    Ref<PrintInfo> copy() const;

    PrintInfo();
    ~PrintInfo() override;

private:
    struct Settings {
        std::string paperName{"Letter"};
        Size paperSize{612, 792};
        PaperOrientation orientation{PaperOrientation::Portrait};
        float leftMargin{72};
        float rightMargin{72};
        float topMargin{90};
        float bottomMargin{90};
        PrintingPagination horizontalPagination{PrintingPagination::Auto};
        PrintingPagination verticalPagination{PrintingPagination::Auto};
        bool horizontallyCentered{true};
        bool verticallyCentered{true};
        bool printDraft{false};
        std::string savePath;
    };
    Settings m;
    Ref<MutableDictionary> m_dictionary;
};

} // namespace pf
