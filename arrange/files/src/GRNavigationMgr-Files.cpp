// The manager's navigation file, made on first use and owned.
#include "gr/GRNavigationMgr.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRNavigationFile.h"

GRNavigationFile* GRNavigationMgr::newNavigationFile()
{
    return new GRNavigationFile;
}

// One object serves all calls, so a collapse-all setting taken from a file that was read still
// holds for a later write.
GRNavigationFile* GRNavigationMgr::pNavigationFile()
{
    if (!navigationFile_)
        navigationFile_ = newNavigationFile();
    return navigationFile_;
}

int GRNavigationMgr::readNavigationFile(const char* name)
{
    GRNavigationFile* file = pNavigationFile();
    // Without a file object the answer is the same status as for a file that cannot be opened.
    return file ? file->readFile(name, this) : GR_FILE_CANNOT_OPEN;
}

int GRNavigationMgr::writeNavigationFile(const char* name, const char* prefix, const char* suffix)
{
    if (!name)
        return GR_FILE_NO_NAME;
    GRNavigationFile* file = pNavigationFile();
    return file ? file->writeFile(name, prefix, suffix, this) : GR_FILE_CANNOT_OPEN;
}

// Resetting the pointer lets the next use make a new object and makes a repeated call harmless.
void GRNavigationMgr::deleteNavigationFile()
{
    delete navigationFile_;
    navigationFile_ = nullptr;
}
