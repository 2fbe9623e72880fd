// The digraph's plain functions for its files and its PostScript output.
#include "gr/GRDigraph.h"
#include "gr/plain/GRDigraph.h"

extern "C" {

GRPSControl* pPSControl(GRDigraph* digraph)
{
    return digraph ? digraph->pPSControl() : nullptr;
}

int writePostScriptFile(GRDigraph* digraph, const char* name)
{
    // A null digraph gives 4 here, while the model file functions below give 6, so callers must
    // test each function's result against its own codes.
    return digraph ? digraph->writePostScriptFile(name) : 4;
}

int readModelFile(GRDigraph* digraph, const char* name)
{
    return digraph ? digraph->readModelFile(name) : 6;
}

int writeModelFile(GRDigraph* digraph, const char* name, int coordinates)
{
    return digraph ? digraph->writeModelFile(name, coordinates) : 6;
}
}
