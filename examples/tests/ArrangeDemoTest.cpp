// Runs the layout demo program as a user does and checks what it leaves
// behind: the model file it writes reads back, and Ghostscript takes its
// PostScript. Then both demo programs' answers to bad input.
#include "ModelFiles.h"
#include "gr/plain/GRBDigraph.h"
#include "gr/plain/GRDList.h"
#include "gr/plain/GRDigraph.h"
#include "gr/plain/GRGeometry.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the command could not be started or did not exit by itself, which
// matches none of the statuses the tests expect.
struct Outcome {
    int status = -1;
    std::string output;
};

// Runs a shell command and answers its exit status and what it printed.
Outcome runCommand(const std::string& command)
{
    Outcome outcome;
    // Standard error is folded into the same text, so a test finds messages whichever stream they
    // were printed on.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 4096> buffer;
    // Reads to the end of the output before closing the pipe, so a program that prints more than a
    // pipe holds is not left blocked while it is waited for.
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status to extract, so it is reported as -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Single quotes make the shell take spaces and special characters in a path as they are; the path
// itself must therefore contain no single quote.
std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The style goes in unquoted, so it has to be one plain shell word such as "0" or "x".
Outcome runDemo(
    const fs::path& model, const std::string& style, const fs::path& outModel, const fs::path& outPostScript)
{
    return runCommand(std::string(ARRANGE_DEMO) + " " + quoted(model) + " " + style + " " + quoted(outModel)
        + " " + quoted(outPostScript));
}

struct Streams {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs the demo with what it prints on standard output and on standard error kept apart.
Streams runDemoApart(const fs::path& model, const std::string& style, const fs::path& outModel,
    const fs::path& outPostScript, const fs::path& errorFile)
{
    // The braces matter: runCommand appends 2>&1, and without them that would override the
    // redirection to the file, as the last one wins. With them it applies to the group, and the
    // inner redirection still sends the demo's errors to the file.
    const Outcome run = runCommand("{ " + std::string(ARRANGE_DEMO) + " " + quoted(model) + " " + style + " "
        + quoted(outModel) + " " + quoted(outPostScript) + " 2>" + quoted(errorFile) + "; }");
    // The file is complete by now, because runCommand returns only after the shell has ended.
    std::ifstream errors(errorFile);
    return {run.status, run.output, std::string(std::istreambuf_iterator<char>(errors), {})};
}

// The keys of the program's lines, in order; a line that is no "key: value" line counts as its whole text.
std::vector<std::string> keysOf(const std::string& output)
{
    std::vector<std::string> keys;
    std::istringstream lines(output);
    // Without a ": " find gives npos, and substr then takes the whole line; "nodes: 12" gives
    // "nodes".
    for (std::string line; std::getline(lines, line);)
        keys.push_back(line.substr(0, line.find(": ")));
    return keys;
}

// The value of the program's "key: value" line.
std::string field(const std::string& output, const std::string& key)
{
    // The leading newline lets the first line match like the others, while the marker ties the key
    // to the start of a line, so a key inside other text is not taken.
    const std::string text = "\n" + output;
    const std::string marker = "\n" + key + ": ";
    const std::size_t at = text.find(marker);
    // A missing line and an empty value both give an empty string; callers use this to test
    // whether a line was printed.
    if (at == std::string::npos)
        return {};
    const std::size_t begin = at + marker.size();
    // On a last line without a newline, find gives npos and the length comes out far too large,
    // which substr cuts at the end of the text.
    return text.substr(begin, text.find('\n', begin) - begin);
}

// Writes the rectangle in the form of the program's own "bounds" value, so the two can be compared
// as plain text; a change to the wording or order there has to be made here too.
std::string boundsOf(GRDigraph* digraph)
{
    GRRect* rect = pBoundingRect(digraph);
    return std::to_string(getRectLeft(rect)) + " " + std::to_string(getRectBottom(rect)) + " "
        + std::to_string(getRectRight(rect)) + " " + std::to_string(getRectTop(rect))
        + " (left bottom right top)";
}

// Gives each test its own scratch directory, made before the body runs and removed with its
// contents afterwards, also when an assertion ended the body early.
class ArrangeDemo : public testing::Test {
protected:
    void SetUp() override
    {
        // The process number and the test's name keep tests that run at the same time in separate
        // processes out of each other's files.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        directory_
            = fs::temp_directory_path() / ("arrange-demo-" + std::to_string(getpid()) + "-" + test->name());
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    fs::path directory_;
};

// The style is kept as text because it goes straight onto the command line.
struct Case {
    const char* sample;
    const char* style;
};

// Pairs each of the four styles with one sample. A run that fails ends the whole test, since its
// files could not be examined; the later checks let the remaining ones go on.
TEST_F(ArrangeDemo, EachStyleWritesAModelThatReadsBackAndPostScriptGhostscriptTakes)
{
    const Case cases[]
        = {{"flow-chart", "0"}, {"network", "1"}, {"tree-on-cycle", "2"}, {"loops-and-multi-edges", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " in style " + c.style);
        const fs::path model = fs::path(ARRANGE_DEMO_MODELS) / (std::string(c.sample) + ".mdl");
        const fs::path outModel = directory_ / (std::string(c.sample) + ".mdl");
        const fs::path outPostScript = directory_ / (std::string(c.sample) + ".ps");

        const Outcome run = runDemo(model, c.style, outModel, outPostScript);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(field(run.output, "style").substr(0, 1), c.style);
        EXPECT_NE(field(run.output, "result"), "");
        // The crossings line belongs to style 0 alone. For "0" both sides are false, as the value
        // is there; for "1" to "3" both are true.
        EXPECT_EQ(field(run.output, "crossings").empty(), std::string(c.style) != "0");

        // The file is read into a new digraph, so counts and bounds come from what was written and
        // are compared with what was printed. These checks are not fatal, so deleteDigraph is
        // reached even when one fails.
        GRDigraph* digraph = newDigraph();
        GRBDigraph* basic = GRBDigraphCastDown(digraph);
        EXPECT_EQ(readModelFile(digraph, outModel.c_str()), 0);
        EXPECT_EQ(std::to_string(itemsInDList(pNodeDList(basic))), field(run.output, "nodes"));
        EXPECT_EQ(std::to_string(itemsInDList(pEdgeDList(basic))), field(run.output, "edges"));
        EXPECT_EQ(boundsOf(digraph), field(run.output, "bounds"));
        deleteDigraph(digraph);

        // The nullpage device interprets the whole file without making a picture, and -q silences
        // the banner, so any text that remains is a complaint about the PostScript.
        const Outcome gs
            = runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + quoted(outPostScript));
        EXPECT_EQ(gs.status, 0) << gs.output;
        EXPECT_EQ(gs.output, "");
    }
}

// Drawn on two levels, the complete bipartite digraph from three nodes to
// three has nine crossings in any order of either level, so the count holds
// for the positions in the file and for any layered layout of them.
TEST_F(ArrangeDemo, CountsCrossingsOfTheHierarchicalDrawing)
{
    // Each pair of upper nodes crosses once with each pair of lower nodes. Three nodes give 3
    // pairs, so the count is 3 times 3, or 9.
    const Outcome run = runDemo(fs::path(ARRANGE_DEMO_FIXTURES) / "complete-bipartite.mdl", "0",
        directory_ / "k33.mdl", directory_ / "k33.ps");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(field(run.output, "crossings"), "9");
}

// Only the name of the output differs from the other runs; no argument asks for EPS.
TEST_F(ArrangeDemo, AnEPSNameGivesAnEPSFile)
{
    const fs::path eps = directory_ / "chart.eps";
    const Outcome run
        = runDemo(fs::path(ARRANGE_DEMO_MODELS) / "disconnected.mdl", "0", directory_ / "chart.mdl", eps);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream file(eps);
    std::string first;
    std::getline(file, first);
    EXPECT_EQ(first, "%!PS-Adobe-3.0 EPSF-3.0");
    // With -dEPSCrop Ghostscript takes the page size from the file's bounding box, so this run
    // uses the EPS header as well as the drawing.
    EXPECT_EQ(
        runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=nullpage " + quoted(eps)).status, 0);
}

TEST_F(ArrangeDemo, BadInputIsRefusedWithAMessage)
{
    const fs::path notAModel = directory_ / "notes.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // demo opens it.
    std::ofstream(notAModel) << "just some notes\nwith no keys\n";
    const fs::path sample = fs::path(ARRANGE_DEMO_MODELS) / "flow-chart.mdl";
    const fs::path outModel = directory_ / "out.mdl";
    const fs::path outPostScript = directory_ / "out.ps";
    struct BadCase {
        fs::path model;
        const char* style;
        int status;
        const char* message;
    };
    // Status 2 goes with a model that cannot be used and status 1 with a wrong style argument. The
    // output that cannot be written, tried after the loop, gives 3.
    const BadCase cases[] = {
        {directory_ / "missing.mdl", "0", 2,
            "missing.mdl: cannot be opened: No such file or directory (reading status 2)"},
        {notAModel, "0", 2, "no nodes read"},
        {sample, "4", 1, "usage:"},
        {sample, "x", 1, "usage:"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.model.string() + " in style " + c.style);
        const Outcome run = runDemo(c.model, c.style, outModel, outPostScript);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // All cases share one output name, so this also relies on the earlier ones having written
        // nothing.
        EXPECT_FALSE(fs::exists(outModel));
    }
    // Model and style are good here, which leaves the absent folder as the only cause of the
    // failure.
    EXPECT_EQ(runDemo(sample, "0", directory_ / "no-such-dir" / "out.mdl", outPostScript).status, 3);
}

// Each output the demo cannot write says why, in words that fit what happened.
TEST_F(ArrangeDemo, AnOutputThatCannotBeWrittenSaysWhy)
{
    const fs::path sample = fs::path(ARRANGE_DEMO_MODELS) / "flow-chart.mdl";
    const fs::path pageless = directory_ / "pageless.mdl";
    {
        // Copies the sample and appends a page width of 0, so the model still reads and lays out
        // but its PostScript cannot be drawn. The block closes both files, which writes the copy
        // out before the demo needs it.
        std::ifstream in(sample);
        std::ofstream out(pageless);
        out << in.rdbuf() << "// PostScript\n// pageWidth\n0\n";
    }
    const fs::path missing = directory_ / "no-such-dir";
    struct WriteCase {
        fs::path model;
        fs::path outModel;
        fs::path outPostScript;
        const char* message;
    };
    // Each case spoils one output and leaves the other possible, so the message has to name the
    // right file.
    const WriteCase cases[] = {
        {sample, missing / "out.mdl", directory_ / "out.ps",
            "out.mdl: cannot be created (is its folder there"},
        {sample, directory_ / "out.mdl", missing / "out.ps",
            "out.ps: cannot be created (is its folder there"},
        {pageless, directory_ / "out.mdl", directory_ / "out.ps", "out.ps: cannot be drawn: the PostScript"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome run = runDemo(c.model, "0", c.outModel, c.outPostScript);
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// Every error of either demo program names the argument or file at fault, says what is wrong and
// fails, before it writes anything.
TEST_F(ArrangeDemo, EveryErrorOfBothDemoProgramsNamesItsInputAndWhatIsWrong)
{
    const std::string sample = quoted(fs::path(ARRANGE_DEMO_MODELS) / "flow-chart.mdl");
    const fs::path huge = directory_ / "huge.mdl";
    // Two nodes are enough here, as the width alone is beyond the limits of both programs.
    writeChain(huge, 2, 2'000'000'000);
    const fs::path crowded = directory_ / "crowded.mdl";
    // One node more than the 5000 the host accepts, each of an ordinary size, so only the count
    // can be refused.
    writeChain(crowded, 5'001, 40);
    const fs::path notes = directory_ / "notes.txt";
    std::ofstream(notes) << "just notes\n";
    // Already quoted, yet a suffix can follow: the shell joins '/tmp/x/out' and .mdl into one
    // word.
    const std::string out = quoted(directory_ / "out");
    const std::string arrange = std::string(ARRANGE_DEMO) + " ";
    const std::string zelt = std::string(ZELT_DEMO) + " --output " + out + " ";
    // Holds the whole command line, because the two programs take their arguments in different
    // forms.
    struct ErrorCase {
        std::string command;
        int status;
        std::string message;
    };
    // The programs number their errors differently. The first gives 1 for its arguments and 2 for
    // an unusable model; the second gives 2 for options that are unknown or incomplete and 1 for a
    // style, model or output path it cannot use.
    const ErrorCase cases[] = {
        {arrange + quoted(directory_) + " 0 " + out + ".mdl " + out + ".ps", 2,
            directory_.string() + ": is a directory, not a model file"},
        {arrange + quoted(huge) + " 0 " + out + ".mdl " + out + ".ps", 2,
            "huge.mdl: node \"n0\" is 2000000000 wide and 40 high; nodes may be at most 1000000 either way"},
        {arrange + sample + " spiral " + out + ".mdl " + out + ".ps", 1,
            "\"spiral\" is no style: give 0, 1, 2 or 3"},
        {arrange + sample + " 0 " + out + ".mdl", 1, "3 arguments given, 4 needed"},
        {zelt + "--layout " + quoted(directory_), 1,
            directory_.string() + " is a directory, not a model file"},
        {zelt + "--layout " + quoted(directory_ / "missing.mdl"), 1, "missing.mdl does not exist"},
        {zelt + "--layout " + quoted(notes), 1, "notes.txt holds no nodes; is it a model file?"},
        {zelt + "--layout " + quoted(huge), 1,
            "huge.mdl: node \"n0\" is 2000000000 wide and 40 high; the host draws nodes of at most 10000 "
            "points"},
        {zelt + "--layout " + quoted(crowded), 1,
            "crowded.mdl has 5001 nodes; the host lays out at most 5000"},
        {zelt + "--layout " + sample + " --style spiral", 1, "no layout style \"spiral\""},
        {zelt + "--style circular", 2, "--style circular needs --layout FILE.mdl"},
        {zelt + "--colour red", 2, "unknown argument \"--colour\""},
        {zelt + "--layout", 2, "--layout needs a value"},
        {std::string(ZELT_DEMO) + " --output " + quoted(notes), 1,
            "--output " + notes.string() + ": it is a file, not a directory"},
        {std::string(ZELT_DEMO) + " --output " + quoted(notes / "pictures"), 1,
            notes.string() + " is a file, not a directory"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.command);
        const Outcome run = runCommand(c.command);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The host would make "out" as a directory and the other program "out.mdl" as a file, so
        // both names are checked after every command.
        EXPECT_FALSE(fs::exists(directory_ / "out")) << "an output was made";
        EXPECT_FALSE(fs::exists(directory_ / "out.mdl")) << "an output was made";
    }
}

// From 10,000 nodes on, the demo tells how its long steps go on standard error; standard output,
// which other programs read, keeps its lines. Nodes without edges keep the large model quick.
TEST_F(ArrangeDemo, ALargeModelReportsProgressOnStandardErrorAndKeepsItsOutput)
{
    // Compared as a whole list, so a missing, extra or misplaced line fails. A progress line that
    // strayed onto standard output would show up as an extra key.
    const std::vector<std::string> keys = {
        "model", "style", "nodes", "edges", "result", "time", "bounds", "crossings", "written", "postscript"};
    // The last count without progress reports and the first with them, which pins the threshold
    // exactly.
    for (const std::size_t nodes : {9'999, 10'000}) {
        SCOPED_TRACE(std::to_string(nodes) + " nodes");
        const fs::path model = directory_ / "nodes.mdl";
        writeNodes(model, nodes);
        const Streams run = runDemoApart(
            model, "0", directory_ / "out.mdl", directory_ / "out.ps", directory_ / "errors.txt");
        ASSERT_EQ(run.status, 0) << run.output << run.errors;
        EXPECT_EQ(keysOf(run.output), keys) << run.output;
        EXPECT_EQ(field(run.output, "nodes"), std::to_string(nodes));
        EXPECT_EQ(field(run.output, "result"), "6 laid out");
        // Below the threshold standard error must be empty, so there are no progress lines to look
        // for.
        if (nodes < 10'000) {
            EXPECT_EQ(run.errors, "");
            continue;
        }
        // The 100 % line is cut off before its time, which varies from run to run; the others are
        // matched to their newline. There are 0 segments because the model has no edges.
        const std::string lines[] = {"  laying out 10000 nodes and 0 edges in the hierarchical style\n",
            "  laying out: 100 % after ", "  counting the crossings of 0 segments\n",
            "  writing " + (directory_ / "out.mdl").string() + "\n",
            "  writing " + (directory_ / "out.ps").string() + "\n"};
        for (const std::string& line : lines)
            EXPECT_NE(run.errors.find(line), std::string::npos) << line << " is not in:\n" << run.errors;
        // The colon tells the two lines apart: the announcement has to come before the report that
        // the layout is done.
        EXPECT_LT(run.errors.find("laying out 10000"), run.errors.find("laying out: 100 %"));
    }
}

// The demo takes its own output: a drawing it wrote, bent edges and all, lays
// out again in every style.
TEST_F(ArrangeDemo, LaysOutItsOwnOutputAgainInEveryStyle)
{
    for (const char* style : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(std::string("style ") + style);
        // The second run reads the first file and writes to another, so its input stays as the
        // first run left it. Each style overwrites the files of the one before.
        const fs::path first = directory_ / "first.mdl";
        const fs::path second = directory_ / "second.mdl";
        const Outcome run = runDemo(fs::path(ARRANGE_DEMO_MODELS) / "loops-and-multi-edges.mdl", style, first,
            directory_ / "first.ps");
        ASSERT_EQ(run.status, 0) << run.output;
        // Fatal, because a second layout says nothing unless the first one was completed.
        ASSERT_EQ(field(run.output, "result"), "6 laid out");
        const Outcome again = runDemo(first, style, second, directory_ / "second.ps");
        ASSERT_EQ(again.status, 0) << again.output;
        EXPECT_EQ(field(again.output, "result"), "6 laid out");
        // Equal counts show that nothing was lost on the way through the file and that an edge's
        // bends did not come back as further nodes or edges.
        EXPECT_EQ(field(again.output, "nodes"), field(run.output, "nodes"));
        EXPECT_EQ(field(again.output, "edges"), field(run.output, "edges"));
    }
}

} // namespace
