/*
 * Reads and writes the settings of a digraph as pairs of lines, a keyword that starts with two
 * slashes and then its value. On reading, the keyword is taken from the bound file and the value
 * is offered first to the tailor settings, then to the expert settings, then to a hook for derived
 * classes, until one of them answers nonzero. On writing, the current settings go out through
 * small helpers that use the bound file without checking it, so bind() has to come first. Reader
 * and writer share their keywords as literal text, so a keyword changed on one side must be
 * changed on the other.
 */
#include "gr/framework/GRStyleModelFile.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GRExpert.h"
#include "gr/GRTailor.h"
#include "gr/GRUpdateOwner.h"
#include "gr/files/GRModelFile.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/plain/GRStyleViews.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

int readFlag(const char* value)
{
    // The comparison is exact: "true", "TRUE " with a trailing blank and a null value all give 0.
    return value && std::strcmp(value, "TRUE") == 0 ? 1 : 0;
}

long readLong(const char* value)
{
    // strtol stops at the first character that does not fit, so "12abc" gives 12 and text without
    // digits gives 0. A number beyond the range of long comes back as LONG_MAX or LONG_MIN.
    return value ? std::strtol(value, nullptr, 10) : 0;
}

// The leading decimal integer, brought into int range rather than wrapped.
int readInt(const char* value)
{
    // Where long has 64 bits, "3000000000" arrives here intact and is cut to INT_MAX. Where long
    // has 32 bits, strtol has already limited it and the comparisons change nothing.
    const long number = readLong(value);
    return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
}

double readDouble(const char* value)
{
    // strtod also accepts "inf" and "nan" and answers infinity on overflow, so a caller that needs
    // a finite number has to test for it.
    return value ? std::strtod(value, nullptr) : 0.0;
}

// The model-file words of the expert's algorithm variants, by value.
constexpr std::array<const char*, 5> stChoiceWords{"GR_ST_CHOICE_VERTEX_PAIR", "GR_ST_CHOICE_EDGE",
    "GR_ST_CHOICE_NON_EDGE", "GR_ST_CHOICE_ONE_DISTANCE", "GR_ST_CHOICE_BOTH_DISTANCE"};
// The position of a word is the value handed to the expert: "GR_BLOCK_T_NEW_NODE" sets 1.
// Reordering a table would therefore change the meaning of files already saved.
constexpr std::array<const char*, 2> blockTChoiceWords{"GR_BLOCK_T_CUTVERTEX", "GR_BLOCK_T_NEW_NODE"};
// This table serves both directions. readWord turns a word into its index, and writeExpert turns
// the index back into the word, so value 2 is saved as "GR_EAR_DECOMP_EVEN_TARJAN".
constexpr std::array<const char*, 3> earDecompWords{
    "GR_EAR_DECOMP_DFS_BASED", "GR_EAR_DECOMP_BFS_BASED", "GR_EAR_DECOMP_EVEN_TARJAN"};
constexpr std::array<const char*, 3> aboWords{"GR_ABO_WITH_DLIST", "GR_ABO_WITH_PO", "GR_ABO_WITH_SPRINGS"};
constexpr std::array<const char*, 2> mergeEarWords{"GR_MERGE_EAR_ALL_AFTER_FIRST", "GR_MERGE_EAR_EVENLY"};
constexpr std::array<const char*, 2> stOrderWords{"GR_ST_ORDER_BFS_BASED", "GR_ST_ORDER_DFS_BASED"};

// Applies the value of the word that matches the whole line; an unknown word
// leaves the member alone.
template <std::size_t N>
void readWord(
    const char* value, const std::array<const char*, N>& words, GRExpert* expert, int (GRExpert::*set)(int))
{
    // A keyword without a value line is treated like an unknown word and leaves the setting as it
    // was.
    if (!value)
        return;
    for (std::size_t i = 0; i < N; ++i) {
        if (std::strcmp(value, words[i]) == 0) {
            (expert->*set)(static_cast<int>(i));
            return;
        }
    }
}

// Comparing a string_view takes the length into account, so "// stagger" does not match "//
// staggerBy" and the order of the tests in the chains below does not matter.
bool is(std::string_view key, const char* keyword)
{
    return key == keyword;
}

} // namespace

// A null digraph is accepted. The tailor and expert readers then answer 0 and the writers put out
// nothing.
GRStyleModelFile::GRStyleModelFile(GRDigraph* digraph)
    : digraph_(digraph)
{
}

GR_COPY_DEFINE(GRStyleModelFile, GRModelFileSection());

GRStyleModelFile::~GRStyleModelFile() = default;

// The file binding is not assigned here: file_, modelFile_ and coordinates_ do not come over from
// the other object, so a copy should get its own bind() before it reads or writes.
void GRStyleModelFile::GRStyleModelFilememberCopy(const GRStyleModelFile& other)
{
    digraph_ = other.digraph_;
    needsRecalculation_ = other.needsRecalculation_;
}

// Clearing modelFile_ matters when the section was bound to a model file before. Otherwise
// coordinates() would go on asking that file instead of using the number given here.
void GRStyleModelFile::bind(GRASCIIFile* file, int coordinates)
{
    file_ = file;
    modelFile_ = nullptr;
    coordinates_ = coordinates;
}

// Both pointers refer to the same file: file_ serves the line operations, and modelFile_ makes
// coordinates() ask the file each time. The stored coordinates_ is ignored while modelFile_ is
// set.
void GRStyleModelFile::bind(GRModelFile* file)
{
    file_ = file;
    modelFile_ = file;
}

int GRStyleModelFile::coordinates() const
{
    return modelFile_ ? modelFile_->coordinates() : coordinates_;
}

const char* GRStyleModelFile::key() const
{
    // Without a bound file the key is empty. It matches none of the keywords, so the readers
    // decline the line instead of failing.
    return file_ ? file_->doubleSlashText().c_str() : "";
}

// A nonzero answer means that the keyword was recognised, not that a setting changed. "//
// stChoice" followed by an unknown word still counts as recognised, and the later readers do not
// see it.
int GRStyleModelFile::readCurrentLine(const char* value)
{
    if (int recognised = readTailoring(value))
        return recognised;
    if (int recognised = readExpert(value))
        return recognised;
    return readDerivedSpecific(value);
}

int GRStyleModelFile::readTailoring(const char* value)
{
    GRTailor* tailor = digraph_ ? digraph_->pTailor() : nullptr;
    // Without a tailor this reader declines all its keywords, even "// needsRecalculation", which
    // is kept in this object and not in the tailor.
    if (!tailor)
        return 0;
    const std::string_view k = key();
    // Branches with an empty statement accept a keyword and drop its value, so lines such as "//
    // randomizeMultiplier" and "// forceRecalculation" answer 1 and change nothing. Without those
    // branches they would be passed on as unknown. "// stagger" and "// staggerBy" are second
    // spellings of the two longer stagger keywords.
    if (is(k, "// incrementalLayout"))
        tailor->incrementalLayout(readFlag(value));
    else if (is(k, "// randomize"))
        tailor->randomize(readFlag(value));
    else if (is(k, "// randomizeMultiplier"))
        ;
    else if (is(k, "// undirected"))
        tailor->undirected(readFlag(value));
    else if (is(k, "// occlude"))
        tailor->occlude(readFlag(value));
    else if (is(k, "// tileDisconnectedNodesByName"))
        tailor->tileDisconnectedNodesByName(readFlag(value));
    else if (is(k, "// tileDisconnectedNodesToGrid"))
        tailor->tileDisconnectedNodesToGrid(readFlag(value));
    else if (is(k, "// staggerDisconnectedNodes") || is(k, "// stagger"))
        tailor->staggerDisconnectedNodes(readFlag(value));
    else if (is(k, "// staggerDisconnectedNodesBy") || is(k, "// staggerBy"))
        tailor->staggerDisconnectedNodesBy(readLong(value));
    else if (is(k, "// optimizeForPrintedPage") || is(k, "// forceRecalculation"))
        ;
    else if (is(k, "// generateDrawingLists"))
        tailor->generateDrawingLists(readFlag(value));
    else if (is(k, "// generatePathNodeDrawingLists"))
        tailor->generatePathNodeDrawingLists(readFlag(value));
    else if (is(k, "// magnifiedSpacing"))
        tailor->magnifiedSpacing(readFlag(value));
    else if (is(k, "// digraphSpacing"))
        tailor->digraphSpacing(readLong(value));
    else if (is(k, "// digraphLeftSpacing"))
        tailor->digraphLeftSpacing(readLong(value));
    else if (is(k, "// digraphRightSpacing"))
        tailor->digraphRightSpacing(readLong(value));
    else if (is(k, "// digraphBottomSpacing"))
        tailor->digraphBottomSpacing(readLong(value));
    else if (is(k, "// digraphTopSpacing"))
        tailor->digraphTopSpacing(readLong(value));
    else if (is(k, "// digraphFramePercent")) {
        // Out of range, the line changes nothing, as the side keywords do.
        GRFramePercent percent;
        const int wanted = readInt(value);
        // The setter answers the percentage it now holds. If that differs from the number asked
        // for, the value was not accepted, and the tailor's own percentages are left untouched.
        if (percent.framePercent(wanted) == wanted)
            tailor->pDigraphFramePercent(&percent);
    } else if (is(k, "// digraphLeftFramePercent"))
        tailor->pDigraphLeftFramePercent()->framePercent(readInt(value));
    else if (is(k, "// digraphRightFramePercent"))
        tailor->pDigraphRightFramePercent()->framePercent(readInt(value));
    else if (is(k, "// digraphBottomFramePercent"))
        tailor->pDigraphBottomFramePercent()->framePercent(readInt(value));
    else if (is(k, "// digraphTopFramePercent"))
        tailor->pDigraphTopFramePercent()->framePercent(readInt(value));
    else if (is(k, "// Intermediate topology filename"))
        readIntermediateTopology(value);
    else if (is(k, "// needsRecalculation"))
        needsRecalculation_ = readFlag(value);
    else
        return 0;
    return 1;
}

// Answers 1 for the expert keywords and 0 for others or when there is no expert. "//
// detectDisconnectedGraphs" is a second name for "// detectConnectedGraphs" and is not inverted:
// TRUE switches the same setting on under both names.
int GRStyleModelFile::readExpert(const char* value)
{
    GRExpert* expert = digraph_ ? digraph_->pExpert() : nullptr;
    if (!expert)
        return 0;
    const std::string_view k = key();
    // GRExpert uses one name for both the getter and the setter of a variant. The parameter type
    // of readWord, a member function that takes an int, is what selects the setter here.
    if (is(k, "// blockTChoice"))
        readWord(value, blockTChoiceWords, expert, &GRExpert::blockTChoice);
    else if (is(k, "// stOrderType"))
        readWord(value, stOrderWords, expert, &GRExpert::stOrderType);
    else if (is(k, "// mergeEarType"))
        readWord(value, mergeEarWords, expert, &GRExpert::mergeEarType);
    else if (is(k, "// aboType"))
        readWord(value, aboWords, expert, &GRExpert::aboType);
    else if (is(k, "// earDecompType"))
        readWord(value, earDecompWords, expert, &GRExpert::earDecompType);
    else if (is(k, "// stChoice"))
        readWord(value, stChoiceWords, expert, &GRExpert::stChoice);
    else if (is(k, "// detectConnectedGraphs") || is(k, "// detectDisconnectedGraphs"))
        expert->detectConnectedGraphs(readFlag(value));
    else if (is(k, "// detectTrees"))
        expert->detectTrees(readFlag(value));
    else if (is(k, "// highQuality"))
        expert->highQuality(readFlag(value));
    else if (is(k, "// rotationAngle")) {
        // An angle too large to write back on one line is no angle.
        const double angle = readDouble(value);
        // writeDouble uses "%f", which never switches to an exponent, so 1e300 would need 301
        // digits before the point. A refused angle keeps the old one, yet the line still counts as
        // recognised.
        if (std::isfinite(angle) && std::fabs(angle) < 1e15)
            expert->rotationAngle(angle);
    } else
        return 0;
    return 1;
}

int GRStyleModelFile::readDerivedSpecific(const char*)
{
    // Zero means that the line was not recognised, and readCurrentLine hands that answer on to its
    // caller.
    return 0;
}

int GRStyleModelFile::readNode(const char*)
{
    return 0;
}

int GRStyleModelFile::readEdge(const char*)
{
    return 0;
}

void GRStyleModelFile::writeHeader()
{
}

void GRStyleModelFile::writeTailoring()
{
    GRTailor* tailor = digraph_ ? digraph_->pTailor() : nullptr;
    // The write helpers use file_ unchecked, so this test protects all the calls below, including
    // writeIntermediateTopology.
    if (!tailor || !file_)
        return;
    writeIntermediateTopology();
    writeFlag("// magnifiedSpacing", tailor->magnifiedSpacing());
    const long left = tailor->digraphLeftSpacing();
    // Four equal sides are saved as one line: 40 all round gives just "// digraphSpacing" and 40.
    // If one side is 20, the four side keywords are written instead, so no side loses its own
    // value.
    if (left == tailor->digraphRightSpacing() && left == tailor->digraphBottomSpacing()
        && left == tailor->digraphTopSpacing()) {
        writeLong("// digraphSpacing", left);
    } else {
        writeLong("// digraphLeftSpacing", left);
        writeLong("// digraphRightSpacing", tailor->digraphRightSpacing());
        writeLong("// digraphBottomSpacing", tailor->digraphBottomSpacing());
        writeLong("// digraphTopSpacing", tailor->digraphTopSpacing());
    }
    // The frame percentages are condensed in the same way, one line when all four sides agree and
    // four lines otherwise.
    const int leftPercent = tailor->pDigraphLeftFramePercent()->framePercent();
    if (leftPercent == tailor->pDigraphRightFramePercent()->framePercent()
        && leftPercent == tailor->pDigraphBottomFramePercent()->framePercent()
        && leftPercent == tailor->pDigraphTopFramePercent()->framePercent()) {
        writeInt("// digraphFramePercent", leftPercent);
    } else {
        writeInt("// digraphLeftFramePercent", leftPercent);
        writeInt("// digraphRightFramePercent", tailor->pDigraphRightFramePercent()->framePercent());
        writeInt("// digraphBottomFramePercent", tailor->pDigraphBottomFramePercent()->framePercent());
        writeInt("// digraphTopFramePercent", tailor->pDigraphTopFramePercent()->framePercent());
    }
    // A suspended incremental layout is saved as the user's choice.
    writeFlag("// incrementalLayout", tailor->incrementalLayout() || tailor->tempIncrementalLayoutDisabled());
    writeFlag("// randomize", tailor->randomize());
    writeFlag("// undirected", tailor->undirected());
    writeFlag("// occlude", tailor->occlude());
    writeFlag("// tileDisconnectedNodesByName", tailor->tileDisconnectedNodesByName());
    writeFlag("// tileDisconnectedNodesToGrid", tailor->tileDisconnectedNodesToGrid());
    writeFlag("// staggerDisconnectedNodes", tailor->staggerDisconnectedNodes());
    writeLong("// staggerDisconnectedNodesBy", tailor->staggerDisconnectedNodesBy());
    writeFlag("// generateDrawingLists", tailor->generateDrawingLists());
    writeFlag("// generatePathNodeDrawingLists", tailor->generatePathNodeDrawingLists());
    int stale = 0;
    // The flag tells whether saved coordinates are out of date, so a file without coordinates gets
    // FALSE. The value comes from the style view of the digraph and not from needsRecalculation_,
    // which holds what was last read.
    if (coordinates()) {
        GRStyleDigraph* view = digraph_->pStyleDigraph();
        stale = view ? view->needsRecalculation() : 0;
    }
    writeFlag("// needsRecalculation", stale);
}

void GRStyleModelFile::writeExpert()
{
    GRExpert* expert = digraph_ ? digraph_->pExpert() : nullptr;
    if (!expert || !file_)
        return;
    writeFlag("// detectConnectedGraphs", expert->detectConnectedGraphs());
    writeFlag("// highQuality", expert->highQuality());
    writeFlag("// detectTrees", expert->detectTrees());
    writeDouble("// rotationAngle", expert->rotationAngle());
    const int type = expert->earDecompType();
    // The range test guards the table access. For a value outside 0 to 2 neither line is written,
    // so no keyword is left without its word.
    if (type >= 0 && type < static_cast<int>(earDecompWords.size()))
        writeWord("// earDecompType", earDecompWords[static_cast<std::size_t>(type)]);
}

void GRStyleModelFile::writeDerivedSpecific()
{
}

// The digraph of connected digraphs keeps only the settings of the named
// file; a file that names itself is not read again.
void GRStyleModelFile::readIntermediateTopology(const char* name)
{
    if (!digraph_ || !name)
        return;
    const char* own = digraph_->pNameText()->pString();
    if (own && std::strcmp(own, name) == 0)
        return;
    GRDigraph* blocks = digraph_->pDigraphOfConnectedDigraphs();
    blocks->readModelFile(name);
    // The named file is read for its settings, so its nodes and edges are dropped afterwards.
    // Emptying first would leave in place whatever the file brings in.
    blocks->emptyTopology();
    // These two settings are forced after the read because the named file can carry its own values
    // for them, which would win if the order were reversed.
    if (GRExpert* expert = blocks->pExpert())
        expert->detectConnectedGraphs(0);
    if (GRTailor* tailor = blocks->pTailor())
        tailor->generateDrawingLists(1);
}

void GRStyleModelFile::writeIntermediateTopology()
{
    // The digraph of connected digraphs is asked for only when it exists. Without it, or when it
    // has no name, neither the line nor the second file is written.
    GRDigraph* blocks = digraph_ && digraph_->hasDigraphOfConnectedDigraphs()
        ? digraph_->pDigraphOfConnectedDigraphs()
        : nullptr;
    const char* name = blocks ? blocks->pNameText()->pString() : nullptr;
    if (!name || !*name)
        return;
    // The name belongs to the digraph that is about to be written. The copy keeps the line in this
    // file and the name of the second file the same, even if writing touches the original text.
    const std::string kept = name;
    file_->writeLine("// Intermediate topology filename");
    file_->writeLine(kept);
    // This writes a second file while the first is still in progress, under the same name that
    // readIntermediateTopology later passes to readModelFile.
    blocks->writeModelFile(kept.c_str(), 1);
}

void GRStyleModelFile::writeNode(GRNode*)
{
}

void GRStyleModelFile::writeEdge(GREdge*)
{
}

// Like the four helpers after it, this writes the keyword line and then the value line, the order
// in which the reader takes them, and leaves the check of file_ to the caller.
void GRStyleModelFile::writeFlag(const char* keyword, int value)
{
    file_->writeLine(keyword);
    file_->writeTrueOrFalse(value);
}

void GRStyleModelFile::writeLong(const char* keyword, long value)
{
    file_->writeLine(keyword);
    file_->writeLine(value);
}

void GRStyleModelFile::writeInt(const char* keyword, int value)
{
    file_->writeLine(keyword);
    file_->writeLine(value);
}

void GRStyleModelFile::writeDouble(const char* keyword, double value)
{
    file_->writeLine(keyword);
    // "%f" keeps six digits after the point: 1.5 is saved as 1.500000, and finer differences are
    // lost when the file is read again.
    file_->writeLine(value, "%f");
}

void GRStyleModelFile::writeWord(const char* keyword, const char* word)
{
    file_->writeLine(keyword);
    file_->writeLine(word);
}

// The cast is unchecked. The pointer must have been made from a GRStyleModelFile pointer; one made
// from another type is not adjusted or refused. Null stays null.
extern "C" GRStyleModelFile* GRStyleModelFileCastDown(void* pointer)
{
    return static_cast<GRStyleModelFile*>(pointer);
}
