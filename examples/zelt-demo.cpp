// The example host's command line. With no arguments: lists the libraries it links, then runs the
// main job (a diagram drawn, cleaned up, saved, reopened and printed) into "zelt-demo-output", or
// into the directory given with --output.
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
    std::fprintf(stderr, "usage: zelt-demo [--output DIRECTORY]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output = "zelt-demo-output";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc)
            output = argv[++i];
        else
            return usage();
    }
    listLibraries();
    std::printf("\n");
    try {
        runHostJob(output, stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zelt-demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
