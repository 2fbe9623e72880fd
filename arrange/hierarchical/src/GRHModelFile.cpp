/*
 * Writes the settings of the layered layout into a model file and reads them back, one key and
 * value at a time. Writers and readers come in pairs that share their key strings, so a key has to
 * be changed in both. A reader returns 1 for a key it handles and passes others on to the base
 * class. Node and edge values are applied to the node or edge the model file read last, so they
 * have to follow it in the file.
 */
#include "gr/hierarchical/GRHModelFile.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/files/GRModelFile.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Only the exact word TRUE counts as set; null, true or 1 give 0.
int flagOf(const char* value)
{
    return value && std::strcmp(value, "TRUE") == 0 ? 1 : 0;
}

// strtol stops at the first character that does not belong to the number, so 12x gives 12, and
// text without a leading number gives 0.
long longOf(const char* value)
{
    return value ? std::strtol(value, nullptr, 10) : 0;
}

int intOf(const char* value)
{
    return static_cast<int>(longOf(value));
}

bool equal(const char* value, const char* word)
{
    return value && std::strcmp(value, word) == 0;
}

struct Word {
    const char* word;
    int value;
};

// Order matters: orientationWord writes the first word whose value matches, so the last two
// entries are accepted when read but not written.
constexpr Word orientationWords[] = {{"TOP_TO_BOTTOM", GR_TOP_TO_BOTTOM}, {"BOTTOM_TO_TOP", GR_BOTTOM_TO_TOP},
    {"LEFT_TO_RIGHT", GR_LEFT_TO_RIGHT}, {"RIGHT_TO_LEFT", GR_RIGHT_TO_LEFT},
    {"HLEVELS_HORIZONTAL", GR_TOP_TO_BOTTOM}, {"HLEVELS_VERTICAL", GR_LEFT_TO_RIGHT}};
// Words for upright and sideways orientations share a value, so a justification can be read
// without knowing the orientation.
constexpr Word justificationWords[] = {{"CENTER_JUSTIFIED", GR_CENTER_JUSTIFIED},
    {"TOP_JUSTIFIED", GR_TOP_JUSTIFIED}, {"LEFT_JUSTIFIED", GR_TOP_JUSTIFIED},
    {"BOTTOM_JUSTIFIED", GR_BOTTOM_JUSTIFIED}, {"RIGHT_JUSTIFIED", GR_BOTTOM_JUSTIFIED}};

template <std::size_t N> const Word* wordFor(const char* value, const Word (&words)[N])
{
    for (const Word& w : words)
        if (equal(value, w.word))
            return &w;
    return nullptr;
}

const char* orientationWord(int orientation)
{
    for (const Word& w : orientationWords)
        if (w.value == orientation)
            return w.word;
    return nullptr;
}

// GR_TOP_JUSTIFIED is written as LEFT_JUSTIFIED under GR_LEFT_TO_RIGHT, and justificationWords
// turns that back into the same value. An unknown orientation or justification gives null, and
// writeTailoring then leaves the line out.
const char* justificationWord(int orientation, int justification)
{
    const bool upright = orientation == GR_TOP_TO_BOTTOM || orientation == GR_BOTTOM_TO_TOP;
    const bool sideways = orientation == GR_LEFT_TO_RIGHT || orientation == GR_RIGHT_TO_LEFT;
    if (!upright && !sideways)
        return nullptr;
    switch (justification) {
    case GR_CENTER_JUSTIFIED:
        return "CENTER_JUSTIFIED";
    case GR_TOP_JUSTIFIED:
        return upright ? "TOP_JUSTIFIED" : "LEFT_JUSTIFIED";
    case GR_BOTTOM_JUSTIFIED:
        return upright ? "BOTTOM_JUSTIFIED" : "RIGHT_JUSTIFIED";
    default:
        return nullptr;
    }
}

} // namespace

GRHModelFile::GRHModelFile(GRDigraph* digraph)
    : GRStyleModelFile(digraph)
{
}

GRHModelFile::~GRHModelFile() = default;

void GRHModelFile::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRHModelFile::writeHeader()
{
    if (GRASCIIFile* file = pFile())
        file->writeLine("// Hierarchical Layout");
}

void GRHModelFile::writeTailoring()
{
    // Without a digraph there are no settings to take values from, and the base class part alone
    // is written.
    GRHTailor* t = pDigraph() ? pHTailor(pIHDigraph(pDigraph())) : nullptr;
    if (t) {
        writeFlag("// discardHLevels", t->discardHLevels());
        writeFlag("// disableMinimumSlopePercent", t->disableMinimumSlopePercent());
        writeInt("// minimumSlopePercent", t->minimumSlopePercent());
        writeFlag("// occludeToCenters", t->occludeToCenters());
        writeFlag("// properHierarchy", t->properHierarchy());
        writeFlag("// usePorts", t->usePorts());
        writeLong("// hlevelSpacing", t->hlevelSpacing());
        writeInt("// hlevelFramePercent", t->pHLevelFramePercent()->framePercent());
        // The fixed spacing and the percentage are both stored; magnifiedSpacing chooses which of
        // them GRHNode::resizeFrame applies.
        writeLong("// hnodeSpacing", t->hnodeSpacing());
        writeInt("// hnodeFramePercent", t->pHNodeFramePercent()->framePercent());
        if (const char* word = orientationWord(t->hlevelOrientation()))
            writeWord("// hlevelOrientation", word);
        if (const char* word = justificationWord(t->hlevelOrientation(), t->hlevelJustification()))
            writeWord("// hlevelJustification", word);
        writeLong("// stretchableSize", t->stretchableSize());
        writeFlag("// staggerEndNodes", t->staggerEndNodes());
        writeLong("// staggerEndNodesBy", t->staggerEndNodesBy());
        writeFlag("// reduceCrossingsOnIncremental", t->reduceCrossingsOnIncremental());
    }
    GRStyleModelFile::writeTailoring();
}

// Returns 1 once a key is recognised, even where its value is not understood. A classHierarchy
// line is taken and ignored, which keeps it from reaching the base class.
int GRHModelFile::readTailoring(const char* value)
{
    GRHTailor* t = pDigraph() ? pHTailor(pIHDigraph(pDigraph())) : nullptr;
    const std::string_view k = key();
    if (!t)
        return GRStyleModelFile::readTailoring(value);
    if (k == "// discardHLevels")
        t->discardHLevels(flagOf(value));
    else if (k == "// disableMinimumSlopePercent")
        t->disableMinimumSlopePercent(flagOf(value));
    else if (k == "// minimumSlopePercent")
        t->minimumSlopePercent(intOf(value));
    else if (k == "// classHierarchy")
        ;
    else if (k == "// occludeToCenters")
        t->occludeToCenters(flagOf(value));
    else if (k == "// properHierarchy")
        t->properHierarchy(flagOf(value));
    else if (k == "// usePorts")
        t->usePorts(flagOf(value));
    else if (k == "// hlevelFramePercent")
        t->pHLevelFramePercent()->framePercent(intOf(value));
    else if (k == "// hnodeFramePercent")
        t->pHNodeFramePercent()->framePercent(intOf(value));
    else if (k == "// hlevelOrientation") {
        // An unknown word gives null and leaves the orientation as it was.
        if (const Word* w = wordFor(value, orientationWords))
            t->hlevelOrientation(w->value);
    } else if (k == "// hlevelJustification") {
        if (const Word* w = wordFor(value, justificationWords))
            t->hlevelJustification(w->value);
    } else if (k == "// hlevelSpacing")
        t->hlevelSpacing(longOf(value));
    else if (k == "// hnodeSpacing")
        t->hnodeSpacing(longOf(value));
    else if (k == "// stretchableSize")
        t->stretchableSize(longOf(value));
    else if (k == "// staggerEndNodes")
        t->staggerEndNodes(flagOf(value));
    else if (k == "// staggerEndNodesBy")
        t->staggerEndNodesBy(longOf(value));
    else if (k == "// reduceCrossingsOnIncremental")
        t->reduceCrossingsOnIncremental(flagOf(value));
    else
        return GRStyleModelFile::readTailoring(value);
    return 1;
}

void GRHModelFile::writeExpert()
{
    if (GRHExpert* e = pDigraph() ? pHExpert(pIHDigraph(pDigraph())) : nullptr) {
        writeFlag("// softEdges", e->softEdges());
        writeFlag("// averagedLevelAssignment", e->averagedLevelAssignment());
    }
    GRStyleModelFile::writeExpert();
}

int GRHModelFile::readExpert(const char* value)
{
    // Without an expert object both keys fall through to the base class.
    GRHExpert* e = pDigraph() ? pHExpert(pIHDigraph(pDigraph())) : nullptr;
    const std::string_view k = key();
    if (e && k == "// softEdges")
        e->softEdges(flagOf(value));
    else if (e && k == "// averagedLevelAssignment")
        e->averagedLevelAssignment(flagOf(value));
    else
        return GRStyleModelFile::readExpert(value);
    return 1;
}

void GRHModelFile::writeNode(GRNode* node)
{
    // The base class part is written first because readNode applies the lines below to the last
    // node read.
    GRStyleModelFile::writeNode(node);
    if (!node)
        return;
    GRHNode* view = pIHNode(node);
    // Zero values are left out; readNode then sees no line for them and leaves the node's value
    // alone.
    if (view->stretchable() != 0)
        writeInt("// stretchable", view->stretchable());
    if (view->invertible())
        writeFlag("// invertible", 1);
    if (view->numberOfInPorts() > 0)
        writeInt("// numberOfInPorts", view->numberOfInPorts());
    if (view->numberOfOutPorts() > 0)
        writeInt("// numberOfOutPorts", view->numberOfOutPorts());
}

int GRHModelFile::readNode(const char* value)
{
    GRNode* node = pModelFile() ? pModelFile()->pLastNode() : nullptr;
    const std::string_view k = key();
    // A line that comes before any node has nothing to apply to and goes to the base class.
    if (!node)
        return GRStyleModelFile::readNode(value);
    GRHNode* view = pIHNode(node);
    // The words are tested before intOf, which would turn TRUE into 0; a plain number is taken as
    // it stands, so 2 gives 2.
    if (k == "// stretchable")
        view->stretchable(equal(value, "TRUE") ? 1 : equal(value, "FALSE") ? 0 : intOf(value));
    else if (k == "// invertible")
        view->invertible(flagOf(value));
    else if (k == "// numberOfInPorts")
        view->numberOfInPorts(intOf(value));
    else if (k == "// numberOfOutPorts")
        view->numberOfOutPorts(intOf(value));
    else
        return GRStyleModelFile::readNode(value);
    return 1;
}

void GRHModelFile::writeEdge(GREdge* edge)
{
    // As with nodes, the base class part goes first, since readEdge applies the port lines to the
    // last edge read.
    GRStyleModelFile::writeEdge(edge);
    if (!edge)
        return;
    GRHEdge* view = pIHEdge(edge);
    // A port number of zero or less is not written, and reading then leaves the port of the edge
    // alone.
    if (view->fromPortNumber() > 0)
        writeInt("// fromPortNumber", view->fromPortNumber());
    if (view->toPortNumber() > 0)
        writeInt("// toPortNumber", view->toPortNumber());
}

int GRHModelFile::readEdge(const char* value)
{
    GREdge* edge = pModelFile() ? pModelFile()->pLastEdge() : nullptr;
    const std::string_view k = key();
    if (!edge)
        return GRStyleModelFile::readEdge(value);
    GRHEdge* view = pIHEdge(edge);
    if (k == "// fromPortNumber")
        view->fromPortNumber(intOf(value));
    else if (k == "// toPortNumber")
        view->toPortNumber(intOf(value));
    else
        return GRStyleModelFile::readEdge(value);
    return 1;
}
