/*
 * A null digraph answers false; otherwise its model file is asked, created if absent.
 */
#include "GRDigraphModelFile.h"

#include "gr/GRDigraph.h"
#include "gr/files/GRModelFile.h"

bool modelFileHasCoordinates(GRDigraph* digraph)
{
    return digraph && digraph->pModelFile()->coordinates();
}
