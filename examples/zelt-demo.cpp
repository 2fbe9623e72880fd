// Lists the libraries this program links, with their versions.
#include <cstdio>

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

int main()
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
    return 0;
}
