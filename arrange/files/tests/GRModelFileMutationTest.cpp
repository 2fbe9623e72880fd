// The model-file reader against files mutated at random from valid ones: it
// must never crash or trip the sanitizers, must answer one of its codes, and
// whatever it reads must write out, and read and write back to the same bytes.
// ZELT_FUZZ_ITERATIONS sets the number of files (a fixed seed each).
#include "DigraphText.h"
#include "GRTestFiles.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRPSControl.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Lines that mutate may insert before an existing one. Section headings stand beside keys of
// single values, so an inserted line can open a new section halfway through another or come
// between a key and its value.
const char* const keys[] = {"// Arkplan", "// Topology", "// Nodes", "// Node", "// Edges", "// Edge",
    "// Digraph", "// PostScript", "// Hierarchical Layout", "// Orthogonal Layout", "// name", "// x",
    "// y", "// width", "// height", "// originalWidth", "// visible", "// occlude", "// history width",
    "// fromNodeName", "// toNodeName", "// fromPadX", "// To Pad y", "// Path", "// coordinates",
    "// Fold digraph filename", "// layoutStyle", "// lastLayoutStyle", "// nodeColor", "// units",
    "// labeledNodes", "// pageWidth", "// scaleFactor", "// nodeFont", "// drawNodesBeforeEdges"};

// Lines that mutate may put in place of an existing one. Among them are numbers beyond the range
// of a long, words from the wrong section, an empty and a blank line, and file names: self.mdl is
// the file being read, fold.mdl lies beside it and nothing creates missing.mdl.
const char* const values[] = {"Model file", "Topology", "PostScript", "Begin", "End", "TRUE", "FALSE",
    "INSIDE", "CENTIMETERS", "ORTHOGONAL", "0", "-1", "7", "2147483648", "-99999999999999999999", "1e308",
    "nan", "1 0.5 0", "A", "B", "A 3", "self.mdl", "fold.mdl", "missing.mdl", "..", "//", "", "  \t"};

// getline drops the line break and gives no extra line for one at the end, so joined puts a text
// that ends in a break back together unchanged.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Makes one to four changes to whole lines or single bytes, then sometimes cuts the text. pick
// draws from 0 to size - 1 and must not get size 0, where the unsigned subtraction would wrap
// round; the loop therefore stops once erasing has left no lines.
std::string mutate(const std::string& seed, std::mt19937& random)
{
    std::vector<std::string> lines = linesOf(seed);
    auto pick
        = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    const int changes = 1 + static_cast<int>(pick(4));
    for (int change = 0; change < changes && !lines.empty(); ++change) {
        switch (pick(8)) {
        case 0:
            lines.erase(lines.begin() + static_cast<long>(pick(lines.size())));
            break;
        case 1:
            lines.insert(lines.begin() + static_cast<long>(pick(lines.size())), lines[pick(lines.size())]);
            break;
        case 2:
            std::swap(lines[pick(lines.size())], lines[pick(lines.size())]);
            break;
        case 3:
            lines.insert(lines.begin() + static_cast<long>(pick(lines.size())), keys[pick(std::size(keys))]);
            break;
        case 4:
            lines[pick(lines.size())] = values[pick(std::size(values))];
            break;
        case 5:
            // Drops the tail but keeps at least the first line: of ten lines, one to ten remain.
            lines.resize(pick(lines.size()) + 1);
            break;
        case 6: {
            std::string& line = lines[pick(lines.size())];
            // The byte put in can be any of 256, a line break or a zero byte included, so one line
            // may become two when the text is joined.
            if (!line.empty())
                line[pick(line.size())] = static_cast<char>(pick(256));
            break;
        }
        default:
            lines[pick(lines.size())] += std::string(pick(400), static_cast<char>('a' + pick(26)));
            break;
        }
    }
    std::string text = joined(lines);
    // About one text in eight ends at an arbitrary byte, often inside a line; the + 1 allows the
    // full length and also makes the pick valid for an empty text.
    if (pick(8) == 0)
        text.resize(pick(text.size() + 1));
    return text;
}

std::string seedFile(const TempDir& dir)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* a = addNamedNode(&digraph, "A", 0, 0);
    GRNode* b = addNamedNode(&digraph, "B", 300, 100, 70, 20);
    GRNode* c = addNamedNode(&digraph, "C", 100, -200);
    GREdge* bent = digraph.addEdge(a, b);
    digraph.addEdge(b, c);
    digraph.addEdge(c, c);
    GRPathDigraph* path = digraph.addPathDigraph(bent);
    GRNode* bend = path->addNode();
    path->addEdge(a, bend);
    path->addEdge(bend, b);
    digraph.pPSControl()->labeledNodes(1);
    const std::string name = dir.file("seed.mdl");
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // a string.
    EXPECT_EQ(digraph.writeModelFile(name.c_str(), 1), GR_FILE_OK);
    // The digraph has no fold digraph of its own, so the key that names a fold file is added by
    // hand in a second Topology section.
    return readWhole(name) + "// Topology\n// Fold digraph filename\nfold.mdl\n";
}

TEST(GRModelFileMutation, ReadsEveryMutantSafelyAndWritesWhatItRead)
{
    TempDir dir;
    const std::string seed = seedFile(dir);
    const std::string fold = "// Topology\n// Nodes\n// Node\n// name\nA\n// Node\n// name\nF\n";
    // atoi gives 0 for text that is no number; the loop then never runs and the last check fails,
    // as 0 is not greater than 0. The usual 400 need at least 101 files read.
    const char* setting = std::getenv("ZELT_FUZZ_ITERATIONS");
    const int iterations = setting ? std::atoi(setting) : 400;
    // One generator runs through all iterations, so a longer run starts with the same mutants as a
    // shorter one.
    std::mt19937 random(20240611);
    int read = 0;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const std::string text = mutate(seed, random);
        const std::string name = dir.file("self.mdl");
        writeWhole(name, text);
        // Writing a digraph read with a fold writes its fold file too.
        writeWhole(dir.file("fold.mdl"), fold);

        // The digraph starts with an A of its own, which clashes with the seed's A and gives a
        // refused read something it could spoil.
        auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
        addNamedNode(digraph.get(), "A", 5, 5);
        const std::string before = describe(digraph.get());
        // What the reader ignores or refuses it says on standard error.
        testing::internal::CaptureStderr();
        const int status = digraph->readModelFile(name.c_str());
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(status == GR_FILE_OK || status == GR_FILE_CANNOT_OPEN || status == GR_FILE_BAD_CONTENT)
            << "status " << status << " for\n"
            << text;
        if (status != GR_FILE_OK) {
            EXPECT_EQ(describe(digraph.get()), before) << text;
            continue;
        }
        ++read;
        const std::string first = dir.file("first.mdl");
        testing::internal::CaptureStderr();
        const int written = digraph->writeModelFile(first.c_str(), 1);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(written == GR_FILE_OK || written == GR_FILE_BAD_CONTENT)
            << "write " << written << " for\n"
            << text;
        // Going on would read a first.mdl that may be left from an earlier iteration.
        if (written != GR_FILE_OK)
            continue;
        auto again = std::make_unique<GRDigraph>(nullptr, 0);
        ASSERT_EQ(again->readModelFile(first.c_str()), GR_FILE_OK) << text;
        // What was written reads back whole: every node, edge and path.
        ASSERT_EQ(sortedLines(nodesAndEdgesOf(again.get())), sortedLines(nodesAndEdgesOf(digraph.get())))
            << text;
        // The bytes are compared from the second file on, because reading may put the segments of
        // a path in another order than the mutant had.
        const std::string second = dir.file("second.mdl");
        ASSERT_EQ(again->writeModelFile(second.c_str(), 1), GR_FILE_OK) << text;
        auto third = std::make_unique<GRDigraph>(nullptr, 0);
        ASSERT_EQ(third->readModelFile(second.c_str()), GR_FILE_OK) << text;
        const std::string last = dir.file("third.mdl");
        ASSERT_EQ(third->writeModelFile(last.c_str(), 1), GR_FILE_OK) << text;
        ASSERT_EQ(readWhole(last), readWhole(second)) << text;
    }
    // The mutants must not all be refused, or nothing past the reader is tried.
    EXPECT_GT(read, iterations / 4);
}

} // namespace
