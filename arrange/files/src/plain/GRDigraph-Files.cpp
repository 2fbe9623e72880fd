// The digraph's plain functions for its files and its PostScript output.
#include "gr/GRDigraph.h"
#include "gr/GRPlain.h"
#include "gr/files/GRFileStatus.h"
#include "gr/plain/GRDigraph.h"

#include <new>
#include <stdexcept>

namespace {

// Running out of memory answers the files' own code rather than unwinding
// into a caller that cannot catch.
template <class Operation> int answering(Operation&& operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return GR_FILE_NO_MEMORY;
    } catch (const std::length_error&) {
        return GR_FILE_NO_MEMORY;
    }
}

} // namespace

extern "C" {

GR_PLAIN_GETTER(GRPSControl*, GRDigraph, pPSControl, pPSControl, nullptr)


int writePostScriptFile(GRDigraph* digraph, const char* name)
{
    return digraph ? answering([&] { return digraph->writePostScriptFile(name); }) : GR_FILE_MISSING_ARGUMENT;
}

int readModelFile(GRDigraph* digraph, const char* name)
{
    return digraph ? answering([&] { return digraph->readModelFile(name); }) : GR_FILE_NO_NAME;
}

int writeModelFile(GRDigraph* digraph, const char* name, int coordinates)
{
    return digraph ? answering([&] { return digraph->writeModelFile(name, coordinates); }) : GR_FILE_NO_NAME;
}
}
