/*
 * Holds the paper, orientation and margins of a print job and keeps paper name, size and
 * orientation in step with each other. The table stores papers upright, and sizes are turned on
 * the way out of it to suit the orientation. One shared object, made on first use, serves callers
 * that bring none of their own.
 */
#include <array>
#include <cmath>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/PrintInfo.h>

namespace pf {

namespace {

struct Paper {
    std::string_view name;
    Size size;
};

constexpr std::array<Paper, 8> Papers{{
    {"Letter", {612, 792}},
    {"Legal", {612, 1008}},
    {"Executive", {522, 756}},
    {"Tabloid", {792, 1224}},
    {"A3", {842, 1191}},
    {"A4", {595, 842}},
    {"A5", {420, 595}},
    {"B5", {516, 729}},
}};

// Swaps the sides when they disagree with the orientation: 612 by 792 becomes 792 by 612 for
// landscape and stays as it is for portrait. Applying it twice changes nothing more.
Size oriented(Size size, PaperOrientation orientation)
{
    bool landscape = size.width > size.height;
    if (landscape != (orientation == PaperOrientation::Landscape))
        return {size.height, size.width};
    return size;
}

Ref<PrintInfo>& sharedInfo()
{
    static Ref<PrintInfo> info;
    return info;
}

} // namespace

PrintInfo::PrintInfo()
    : m_dictionary(MutableDictionary::make())
{
}

PrintInfo::~PrintInfo() = default;

Ref<PrintInfo> PrintInfo::make()
{
    return pf::make<PrintInfo>();
}

PrintInfo& PrintInfo::shared()
{
    Ref<PrintInfo>& info = sharedInfo();
    if (!info)
        info = make();
    return *info;
}

void PrintInfo::setShared(PrintInfo* info)
{
    sharedInfo() = info ? Ref<PrintInfo>(info) : make();
}

PF_DEFINE_CLASS(PrintInfo, Object);

std::optional<Size> PrintInfo::sizeForPaperName(std::string_view name)
{
    for (const auto& paper : Papers) {
        if (paper.name == name)
            return paper.size;
    }
    return std::nullopt;
}

std::vector<std::string_view> PrintInfo::paperNames()
{
    std::vector<std::string_view> names;
    for (const auto& paper : Papers)
        names.push_back(paper.name);
    return names;
}

// The current orientation is kept and the paper turned to fit it. An unknown name changes nothing.
bool PrintInfo::setPaperName(std::string_view name)
{
    std::optional<Size> size = sizeForPaperName(name);
    if (!size)
        return false;
    m.paperName = std::string(name);
    m.paperSize = oriented(*size, m.orientation);
    return true;
}

void PrintInfo::setPaperSize(Size size)
{
    // Papers differ by far more than a point; the same paper in millimetres and in whole points
    // differs by less.
    constexpr float SamePaper = 1;
    m.paperSize = size;
    m.orientation = size.width > size.height ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    m.paperName.clear();
    // The table is upright, so a landscape size is turned before comparing. A4 in millimetres is
    // about 595.28 by 841.89 points; it matches 595 by 842 and takes those whole numbers. An
    // unmatched size stays as given, with an empty name.
    Size upright = oriented(size, PaperOrientation::Portrait);
    for (const auto& paper : Papers) {
        if (std::abs(paper.size.width - upright.width) < SamePaper
            && std::abs(paper.size.height - upright.height) < SamePaper) {
            m.paperName = std::string(paper.name);
            m.paperSize = oriented(paper.size, m.orientation);
            return;
        }
    }
}

void PrintInfo::setOrientation(PaperOrientation orientation)
{
    m.orientation = orientation;
    m.paperSize = oriented(m.paperSize, orientation);
}

Size PrintInfo::imageableSize() const
{
    return {
        m.paperSize.width - m.leftMargin - m.rightMargin, m.paperSize.height - m.topMargin - m.bottomMargin};
}

MutableDictionary& PrintInfo::dictionary()
{
    return *m_dictionary;
}

Ref<PrintInfo> PrintInfo::copy() const
{
    Ref<PrintInfo> info = make();
    info->m = m;
    // The copy gets a dictionary of its own, so entries set in one object do not appear in the
    // other.
    info->m_dictionary = m_dictionary->mutableCopy();
    return info;
}

} // namespace pf
