// The example host's command line. With no arguments: lists the libraries it links, then runs the
// main job (a diagram drawn, cleaned up, saved, reopened and printed). With --layout: opens an engine
// model file as a diagram and cleans it up in the style given with --style (hierarchical unless
// told). Either job writes into "zelt-demo-output", or into the directory given with --output.
// Every error names the argument or file at fault; bad arguments exit with 2, a failed job with 1.
#include "host/HostJob.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

extern "C" {
const char* pfVersion();
const char* editledgerVersion();
const char* ZeltBaseVersion();
const char* ZeltPanelsVersion();
const char* ZeltShellVersion();
const char* proseeditVersion();
const char* ZeltDrawVersion();
const char* ZeltFolioVersion();
const char* ZeltArrangeVersion();
const char* ZeltDrawExtrasVersion();
const char* ZeltDrawPanelsVersion();
}

namespace {

void listLibraries()
{
    struct Library {
        const char* name;
        const char* (*version)();
    };
    const Library libraries[] = {
        {"pf", pfVersion},
        {"editledger", editledgerVersion},
        {"ZeltBase", ZeltBaseVersion},
        {"ZeltPanels", ZeltPanelsVersion},
        {"ZeltShell", ZeltShellVersion},
        {"proseedit", proseeditVersion},
        {"ZeltDraw", ZeltDrawVersion},
        {"ZeltFolio", ZeltFolioVersion},
        {"ZeltArrange", ZeltArrangeVersion},
        {"ZeltDrawExtras", ZeltDrawExtrasVersion},
        {"ZeltDrawPanels", ZeltDrawPanelsVersion},
    };
    for (const Library& library : libraries)
        std::printf("%-16s %s\n", library.name, library.version());
}

int usage(const std::string& problem)
{
    std::fprintf(stderr,
        "zelt-demo: %s\n"
        "usage: zelt-demo [--output DIRECTORY]\n"
        "       zelt-demo --layout FILE.mdl [--style hierarchical|circular|symmetric|orthogonal] [--output "
        "DIRECTORY]\n",
        problem.c_str());
    return 2;
}

// What is wrong with the output directory given, before any job starts; empty when nothing is.
std::string outputProblem(const std::string& output)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::path part = output; !part.empty(); part = part.parent_path()) {
        if (fs::exists(part, error) && !fs::is_directory(part, error))
            return "--output " + output + ": " + (part == output ? "it" : part.string())
                + " is a file, not a directory";
        if (part == part.parent_path())
            break;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    std::string output = "zelt-demo-output";
    std::string model;
    std::string style;
    for (int i = 1; i < argc; ++i) {
        std::string* value = std::strcmp(argv[i], "--output") == 0 ? &output
            : std::strcmp(argv[i], "--layout") == 0                ? &model
            : std::strcmp(argv[i], "--style") == 0                 ? &style
                                                                   : nullptr;
        if (!value)
            return usage(std::string("unknown argument \"") + argv[i] + "\"");
        if (i + 1 == argc || argv[i + 1][0] == '\0')
            return usage(std::string(argv[i]) + " needs a value");
        *value = argv[++i];
    }
    if (!style.empty() && model.empty())
        return usage("--style " + style + " needs --layout FILE.mdl: the main job cleans up in every style");
    if (std::string problem = outputProblem(output); !problem.empty()) {
        std::fprintf(stderr, "zelt-demo: %s\n", problem.c_str());
        return 1;
    }
    try {
        if (!model.empty()) {
            runLayoutJob(model, style.empty() ? "hierarchical" : style, output, stdout);
            return 0;
        }
        listLibraries();
        std::printf("\n");
        runHostJob(output, stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zelt-demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
