/*
 * Counts constructions minus destructions, so active() stays true until the outermost of nested
 * scopes ends.
 */
#include <ZeltBase/ZGTransferArchive.h>

namespace {
int openScopes = 0;
}

ZGTransferArchive::ZGTransferArchive()
{
    ++openScopes;
}

ZGTransferArchive::~ZGTransferArchive()
{
    --openScopes;
}

bool ZGTransferArchive::active()
{
    return openScopes > 0;
}
