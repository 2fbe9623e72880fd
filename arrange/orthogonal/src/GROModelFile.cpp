/*
 * Reads and writes the orthogonal layout's own lines of a model file and passes whatever it does
 * not recognise to the style model file it extends. On reading, a line is tried as tailoring, then
 * as expert settings, then by the base class; a nonzero result means the line was consumed. Values
 * go straight into the tailor, expert or node view reached through the digraph, and writing takes
 * them from the same objects. When the tailor or expert is absent, its lines are left to the base
 * class.
 */
#include "gr/orthogonal/GROModelFile.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/files/GRModelFile.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The match is exact and case-sensitive, so a null value, "true" or "1" all give 0.
int isTrue(const char* value)
{
    return value && std::strcmp(value, "TRUE") == 0 ? 1 : 0;
}

// Not the inverse of isTrue: both give 0 for a malformed value, which lets readNode tell a real
// FALSE from a word it should ignore.
int isFalse(const char* value)
{
    return value && std::strcmp(value, "FALSE") == 0 ? 1 : 0;
}

// The position of a name is the number held by nodeOrderType, so reordering the names changes what
// existing files mean. The loops and range checks that use this array rely on its length of 3.
constexpr const char* nodeOrderNames[]
    = {"GR_NODE_ORDER_WITH_ST", "GR_NODE_ORDER_WITH_BFS", "GR_NODE_ORDER_AS_GIVEN"};

// Ties one key to the getter and setter that share an overloaded name; the two member types select
// the right overload. Reading and writing both go through this table, so a flag added here is
// handled in both directions.
struct FlagKeyword {
    const char* key;
    int (GROExpert::*get)() const;
    int (GROExpert::*set)(int);
};

// In the order they are written.
constexpr FlagKeyword expertFlags[] = {
    {"// addNewSlotsOnTop", &GROExpert::addNewSlotsOnTop, &GROExpert::addNewSlotsOnTop},
    {"// preferredLeaveSideForced", &GROExpert::preferredLeaveSideForced,
        &GROExpert::preferredLeaveSideForced},
    {"// discardGrid", &GROExpert::discardGrid, &GROExpert::discardGrid},
    {"// applyRotation", &GROExpert::applyRotation, &GROExpert::applyRotation},
    {"// testInvariants", &GROExpert::testInvariants, &GROExpert::testInvariants},
};

} // namespace

GROModelFile::GROModelFile(GRDigraph* digraph)
    : GRStyleModelFile(digraph)
{
}

GROModelFile::GROModelFile(const GROModelFile& other) = default;
GROModelFile& GROModelFile::operator=(const GROModelFile& other) = default;
GROModelFile::~GROModelFile() = default;

void GROModelFile::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

GROTailor* GROModelFile::tailor() const
{
    auto* view = pDigraph() ? static_cast<GRODigraph*>(pDigraph()->pODigraph()) : nullptr;
    return view ? view->pOTailor() : nullptr;
}

GROExpert* GROModelFile::expert() const
{
    auto* view = pDigraph() ? static_cast<GRODigraph*>(pDigraph()->pODigraph()) : nullptr;
    return view ? view->pOExpert() : nullptr;
}

// Tailoring is tried before expert settings, so a key known to both would go to the tailor.
int GROModelFile::readCurrentLine(const char* value)
{
    if (int recognised = readTailoring(value))
        return recognised;
    if (int recognised = readExpert(value))
        return recognised;
    return GRStyleModelFile::readCurrentLine(value);
}

int GROModelFile::readTailoring(const char* value)
{
    GROTailor* t = tailor();
    if (!t)
        return GRStyleModelFile::readTailoring(value);
    const std::string_view k = key();
    // atoi and atol need a real string, so a null value is replaced before they see it.
    const char* text = value ? value : "";
    if (k == "// upwardDrawing")
        t->upwardDrawing(isTrue(value));
    else if (k == "// numberOfCompressions")
        t->numberOfCompressions(std::atoi(text));
    else if (k == "// rowSpacing")
        t->rowSpacing(std::atol(text));
    else if (k == "// columnSpacing")
        t->columnSpacing(std::atol(text));
    else if (k == "// minOverlapPercent")
        t->minOverlapPercent(std::atoi(text));
    else if (k == "// keepNodeSizes")
        t->keepNodeSizes(isTrue(value));
    else
        return GRStyleModelFile::readTailoring(value);
    return 1;
}

int GROModelFile::readExpert(const char* value)
{
    GROExpert* e = expert();
    if (!e)
        return GRStyleModelFile::readExpert(value);
    const std::string_view k = key();
    for (const FlagKeyword& flag : expertFlags) {
        if (k == flag.key) {
            (e->*flag.set)(isTrue(value));
            return 1;
        }
    }
    // An unknown order name leaves the current setting as it was, yet the line still counts as
    // consumed and does not reach the base class.
    if (k == "// nodeOrderType") {
        for (int type = 0; type < 3; ++type) {
            if (value && std::strcmp(value, nodeOrderNames[type]) == 0)
                e->nodeOrderType(type);
        }
        return 1;
    }
    return GRStyleModelFile::readExpert(value);
}

int GROModelFile::readNode(const char* value)
{
    // The line itself names no node. It applies to whichever node the model file reports as its
    // last, so these lines must be read before another node takes that place.
    GRNode* node = pModelFile() ? pModelFile()->pLastNode() : nullptr;
    const std::string_view k = key();
    if (!node || (k != "// preserveAspectRatio" && k != "// disableSlideMode"))
        return GRStyleModelFile::readNode(value);
    auto* view = static_cast<GRONode*>(node->pONode());
    // Anything other than TRUE or FALSE leaves the view unchanged, though the line is still
    // consumed.
    if (view && (isTrue(value) || isFalse(value))) {
        if (k == "// preserveAspectRatio")
            view->preserveAspectRatio(isTrue(value));
        else
            view->disableSlideMode(isTrue(value));
    }
    return 1;
}

int GROModelFile::readEdge(const char* value)
{
    return GRStyleModelFile::readEdge(value);
}

void GROModelFile::writeHeader()
{
    if (pFile())
        pFile()->writeLine("// Orthogonal Layout");
}

void GROModelFile::writeTailoring()
{
    GROTailor* t = tailor();
    if (t && pFile()) {
        writeInt("// numberOfCompressions", t->numberOfCompressions());
        writeLong("// rowSpacing", t->rowSpacing());
        writeLong("// columnSpacing", t->columnSpacing());
        writeInt("// minOverlapPercent", t->minOverlapPercent());
        writeFlag("// keepNodeSizes", t->keepNodeSizes());
    }
    // Called outside the check above, so the base lines are written even when there is no tailor.
    GRStyleModelFile::writeTailoring();
}

void GROModelFile::writeExpert()
{
    GROExpert* e = expert();
    if (e && pFile()) {
        for (const FlagKeyword& flag : expertFlags)
            writeFlag(flag.key, (e->*flag.get)());
        const int type = e->nodeOrderType();
        // A type outside 0 to 2 has no name in the array, so no line is written for it.
        if (type >= 0 && type < 3)
            writeWord("// nodeOrderType", nodeOrderNames[type]);
    }
    GRStyleModelFile::writeExpert();
}

void GROModelFile::writeNode(GRNode* node)
{
    GRStyleModelFile::writeNode(node);
    if (!node || !pFile())
        return;
    auto* view = static_cast<GRONode*>(node->pONode());
    if (!view)
        return;
    // Each flag is written in one state only: aspect ratio when it is off, slide mode when it is
    // disabled. A node with neither line keeps on reading whatever its view already holds.
    if (!view->preserveAspectRatio())
        writeFlag("// preserveAspectRatio", 0);
    if (view->disableSlideMode())
        writeFlag("// disableSlideMode", 1);
}

void GROModelFile::writeEdge(GREdge* edge)
{
    GRStyleModelFile::writeEdge(edge);
}
