// The manager's navigation file. The file class comes with the engine's graph
// files; until it is there a manager has none: reading answers 2, as for a
// file that cannot be opened, and writing writes nothing.
#include "gr/GRNavigationMgr.h"

GRNavigationFile* GRNavigationMgr::newNavigationFile()
{
    return nullptr;
}

GRNavigationFile* GRNavigationMgr::pNavigationFile()
{
    if (!navigationFile_)
        navigationFile_ = newNavigationFile();
    return navigationFile_;
}

int GRNavigationMgr::readNavigationFile(const char* name)
{
    return name ? 2 : 6;
}

int GRNavigationMgr::writeNavigationFile(const char* name, const char*, const char*)
{
    return name ? 2 : 6;
}

void GRNavigationMgr::deleteNavigationFile()
{
    navigationFile_ = nullptr;
}
