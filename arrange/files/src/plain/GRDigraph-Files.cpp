// The digraph's plain functions for its files and its PostScript output.
#include "gr/GRDigraph.h"
#include "gr/GRPlain.h"
#include "gr/files/GRFileStatus.h"
#include "gr/plain/GRDigraph.h"

extern "C" {

GR_PLAIN_GETTER(GRPSControl*, GRDigraph, pPSControl, pPSControl, nullptr)

int writePostScriptFile(GRDigraph* digraph, const char* name)
{
    // A null digraph has its own status here; the two model file functions below answer
    // GR_FILE_NO_NAME for it.
    if (!digraph)
        return GR_FILE_MISSING_ARGUMENT;
    // The call is wrapped in a lambda so that it runs inside answeringNoMemory, which is handed
    // the status for running out of memory.
    return answeringNoMemory(GR_FILE_NO_MEMORY, [&] { return digraph->writePostScriptFile(name); });
}

int readModelFile(GRDigraph* digraph, const char* name)
{
    if (!digraph)
        return GR_FILE_NO_NAME;
    return answeringNoMemory(GR_FILE_NO_MEMORY, [&] { return digraph->readModelFile(name); });
}

int writeModelFile(GRDigraph* digraph, const char* name, int coordinates)
{
    if (!digraph)
        return GR_FILE_NO_NAME;
    return answeringNoMemory(GR_FILE_NO_MEMORY, [&] { return digraph->writeModelFile(name, coordinates); });
}
}
