/* Compiled as C: the plain headers of the algorithms and the digraph's editing
   services must serve C callers. */
#include "gr/plain/GRAlgorithms.h"
#include "gr/plain/GRDigraph.h"
#include "gr/plain/GRDigraphEditing.h"

/* Null objects through the plain functions; 0 when all answered as expected. */
int grPlainAlgorithmsFromC(void)
{
    int failures = 0;
    GRDigraph* digraph = newDigraph();
    failures += validTopology(0) != 0;
    failures += repairTopology(0, 0) != 0;
    failures += pDigraphOfConnectedDigraphs(0) != 0;
    failures += moveDigraph(0, 10, 0) != 0;
    failures += moveDigraph(digraph, 10, 0) != digraph;
    failures += copyWithinQueryRect(digraph, 0, 0, 0, 1) != 0;
    failures += validTopology(digraph) != 1;
    failures += GRSTOrderCastDown(0) != 0;
    failures += (void*)GRBiconnCastDown(digraph) != (void*)digraph;
    buildCycleEdgeDList(0, 0);
    cutSelected(digraph, 0, 0, 0);
    pasteSelected(0, 0, 0, 0, 0, 0);
    deleteDigraph(digraph);
    return failures;
}
