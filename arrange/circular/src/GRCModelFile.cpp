/*
 * Writes and reads the circular style's part of a model file: the tailoring settings, the table of
 * networks, and each node's group and address. Every setting travels as a key and a value, and the
 * reader compares key() with the same literal text the writer put out, so the two sides must be
 * changed together. A key that is not matched here goes on to GRStyleModelFile, while a matched
 * one returns 1. The two cluster size limits arrive on separate lines and wait in pending fields
 * until they form a valid range.
 */
#include "gr/circular/GRCModelFile.h"

#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRText.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/plain/GRCircular.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/files/GRModelFile.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Only the exact upper-case word counts: "true", "1" and null all give 0.
int flagOf(const char* value)
{
    return value && std::strcmp(value, "TRUE") == 0 ? 1 : 0;
}

// Reads leading digits and ignores what follows, so "12 nodes" gives 12; null or text without a
// number gives 0.
long longOf(const char* value)
{
    return value ? std::strtol(value, nullptr, 10) : 0;
}

// The result is a view into the caller's characters and must not outlive them. "maps/a.txt" gives
// "a.txt", and a path without a slash comes back whole.
std::string_view fileName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether a sub-site file name stands for the digraph itself.
bool namesItself(const char* name, GRDigraph* digraph)
{
    const char* own = digraph ? digraph->pNameText()->pString() : nullptr;
    if (!name || !own)
        return false;
    // Comparing the last path parts as well makes "x/net" and "y/net" count as the same digraph,
    // which catches one file reached by two spellings of its path.
    return std::string_view(name) == own || fileName(name) == fileName(own);
}

} // namespace

GRCModelFile::GRCModelFile(GRDigraph* digraph)
    : GRStyleModelFile(digraph)
{
}

GRCModelFile::~GRCModelFile() = default;

void GRCModelFile::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRCModelFile::writeHeader()
{
    if (GRASCIIFile* file = pFile())
        file->writeLine("// Circular Layout");
}

void GRCModelFile::writeTailoring()
{
    // Without a digraph, circular view or tailor only the base class's settings are written.
    GRCGraph* graph = pDigraph() ? pICGraph(pDigraph()) : nullptr;
    GRCTailor* t = graph ? graph->pCTailor() : nullptr;
    if (t) {
        GRDigraph* subsite = graph->pQuerySubsiteDigraph();
        const char* name = subsite ? subsite->pNameText()->pString() : nullptr;
        // The name is recorded even when the sub-site file itself is not written; readSubsiteFile
        // skips such a name on the way back.
        if (name && *name) {
            writeWord("// Subsite topology filename", name);
            // A sub-site file named like the digraph would overwrite this one.
            if (!namesItself(name, pDigraph()))
                subsite->writeModelFile(name, 1);
        }
        writeDouble("// nodeSpacingMultiplier", t->nodeSpacingMultiplier());
        writeFlag("// automateGroupIDs", t->automateGroupIDs());
        writeFlag("// clusterByGroupID", t->clusterByGroupID());
        writeFlag("// clusterByIPAddress", t->clusterByIPAddress());
        writeFlag("// clusterByBiconnectivity", t->clusterByBiconnectivity());
        writeLong("// edgeDegree", t->edgeDegree());
        writeLong("// minimumNodesInCluster", t->minimumNodesInCluster());
        writeLong("// maximumNodesInCluster", t->maximumNodesInCluster());
        writeFlag("// disableMinimumNodesInCluster", t->disableMinimumNodesInCluster());
        writeFlag("// disableMaximumNodesInCluster", t->disableMaximumNodesInCluster());
    }
    GRStyleModelFile::writeTailoring();
}

int GRCModelFile::readTailoring(const char* value)
{
    GRCGraph* graph = pDigraph() ? pICGraph(pDigraph()) : nullptr;
    GRCTailor* t = graph ? graph->pCTailor() : nullptr;
    // A string view makes the comparisons below go by the characters, not by the pointers.
    const std::string_view k = key();
    if (!t)
        return GRStyleModelFile::readTailoring(value);
    if (k == "// nodeSpacingMultiplier")
        t->nodeSpacingMultiplier(value ? std::strtod(value, nullptr) : 0.0);
    else if (k == "// edgeDegree")
        t->edgeDegree(longOf(value));
    else if (k == "// clusterByGroupID")
        t->clusterByGroupID(flagOf(value));
    else if (k == "// clusterByIPAddress")
        t->clusterByIPAddress(flagOf(value));
    else if (k == "// automateGroupIDs")
        t->automateGroupIDs(flagOf(value));
    else if (k == "// minimumNodesInCluster") {
        // Held back instead of set at once, because the new minimum may exceed the maximum still
        // in force until the next line is read.
        pendingMinimum_ = longOf(value);
        applyNodesInClusterRange();
    } else if (k == "// maximumNodesInCluster") {
        pendingMaximum_ = longOf(value);
        applyNodesInClusterRange();
    } else if (k == "// disableMinimumNodesInCluster")
        t->disableMinimumNodesInCluster(flagOf(value));
    else if (k == "// disableMaximumNodesInCluster")
        t->disableMaximumNodesInCluster(flagOf(value));
    else if (k == "// clusterByBiconnectivity")
        t->clusterByBiconnectivity(flagOf(value));
    else if (k == "// Subsite topology filename")
        readSubsiteFile(value);
    else
        return GRStyleModelFile::readTailoring(value);
    return 1;
}

// Combines each pending limit with the tailor's current value for the other one, zero meaning that
// nothing is pending. With 3 to 10 in force and a file asking for 20 to 30, the minimum line gives
// 20 to 10, which is refused and kept; the maximum line then gives 20 to 30, which is applied.
// readTailoring calls this only once it has found a tailor, so the pointers are not tested again.
void GRCModelFile::applyNodesInClusterRange()
{
    GRCTailor* t = pICGraph(pDigraph())->pCTailor();
    const long minimum = pendingMinimum_ ? pendingMinimum_ : t->minimumNodesInCluster();
    const long maximum = pendingMaximum_ ? pendingMaximum_ : t->maximumNodesInCluster();
    // Returning here keeps the pending values, so the other limit's line can still complete the
    // pair.
    if (minimum < 1 || maximum < minimum)
        return;
    t->nodesInClusterRange(minimum, maximum);
    // Cleared so that a later line for one limit is judged against the tailor's value, not a stale
    // one.
    pendingMinimum_ = 0;
    pendingMaximum_ = 0;
}

void GRCModelFile::readSubsiteFile(const char* name)
{
    // Only the settings of the sub-site file are kept; a file never reads
    // itself as its own sub sites.
    if (!name || !*name || namesItself(name, pDigraph()))
        return;
    if (GRDigraph* subsite = pICGraph(pDigraph())->pSubsiteDigraph()) {
        subsite->readModelFile(name);
        subsite->emptyTopology();
    }
}

void GRCModelFile::writeDerivedSpecific()
{
    writeNetworks();
}

void GRCModelFile::writeNetworks()
{
    GRASCIIFile* file = pFile();
    GRDList* list = pDigraph() && file ? pICGraph(pDigraph())->pSubnetMaskDList() : nullptr;
    // An empty list leaves out the title line as well.
    if (!list || !list->pFirstDListOb())
        return;
    file->writeLine("// Networks (IPAddress;Subnet Mask)");
    GRText text;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* entry = static_cast<GRIPAddress*>(cell->pObject());
        // The address is copied into the string before the next call is handed the same text
        // buffer.
        std::string line = entry->pRepresentTBYTEAsString(entry->pIPOctet(), &text);
        line += ';';
        line += entry->pRepresentTBYTEAsString(entry->pSubnetMask(), &text);
        file->writeLine(line.c_str());
    }
}

int GRCModelFile::readDerivedSpecific(const char* value)
{
    // The section's title serves as the key, and the value is one entry of the form address;mask.
    if (pDigraph() && key() == std::string_view("// Networks (IPAddress;Subnet Mask)")) {
        readNetwork(value);
        return 1;
    }
    return GRStyleModelFile::readDerivedSpecific(value);
}

void GRCModelFile::readNetwork(const char* line)
{
    const char* semicolon = line ? std::strchr(line, ';') : nullptr;
    if (!semicolon)
        return;
    const std::string address(line, semicolon);
    // Both halves are parsed into a local entry first, so a malformed line allocates nothing and
    // leaves the list as it was.
    GRIPAddress parsed;
    if (!GRIPAddress::loadFromString(address.c_str(), parsed.pIPOctet())
        || !GRIPAddress::loadFromString(semicolon + 1, parsed.pSubnetMask()))
        return;
    GRCGraph* graph = pICGraph(pDigraph());
    GRIPAddress* entry = GRNewClassIPAddress(parsed, graph->pDigraph());
    entry->copy(&parsed);
    GRDList* list = graph->pSubnetMaskDList();
    // Appending keeps the networks in the order of the file.
    list->addIntoDList(list->pLastDListOb(), entry);
}

void GRCModelFile::writeNode(GRNode* node)
{
    GRStyleModelFile::writeNode(node);
    if (!node)
        return;
    GRCNode* view = pICNode(node);
    // Group 0 is not written, and readNode changes the group only when it meets the key.
    if (view->groupID() != 0)
        writeInt("// groupID", view->groupID());
    GRText text;
    if (const char* address = view->pIPAddress()->getIPAddressString(&text))
        writeWord("// IPAddress", address);
}

int GRCModelFile::readNode(const char* value)
{
    // The lines carry no node name: they belong to the node the model file read last.
    GRNode* node = pModelFile() ? pModelFile()->pLastNode() : nullptr;
    const std::string_view k = key();
    if (!node)
        return GRStyleModelFile::readNode(value);
    if (k == "// groupID")
        pICNode(node)->groupID(static_cast<int>(longOf(value)));
    else if (k == "// IPAddress")
        pICNode(node)->pIPAddress()->setIPAddressFromString(value);
    else
        return GRStyleModelFile::readNode(value);
    return 1;
}
