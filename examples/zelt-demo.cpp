// The example host's command line. With no arguments: lists the libraries it links, then runs the
// main job (a diagram drawn, cleaned up, saved, reopened and printed). With --layout: opens an engine
// model file as a diagram and cleans it up in the style given with --style (hierarchical unless
// told). Either job writes into "zelt-demo-output", or into the directory given with --output.
#include "host/HostJob.h"

#include <cstdio>
#include <cstring>
#include <exception>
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

int usage()
{
    std::fprintf(stderr,
        "usage: zelt-demo [--output DIRECTORY]\n"
        "       zelt-demo --layout FILE.mdl [--style hierarchical|circular|symmetric|orthogonal] [--output DIRECTORY]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output = "zelt-demo-output";
    std::string model;
    std::string style = "hierarchical";
    for (int i = 1; i < argc; ++i) {
        std::string* value = std::strcmp(argv[i], "--output") == 0 ? &output
            : std::strcmp(argv[i], "--layout") == 0                ? &model
            : std::strcmp(argv[i], "--style") == 0                 ? &style
                                                                   : nullptr;
        if (!value || i + 1 == argc)
            return usage();
        *value = argv[++i];
    }
    try {
        if (!model.empty()) {
            runLayoutJob(model, style, output, stdout);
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
