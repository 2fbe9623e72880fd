/* Builds and lays out a digraph through the plain functions only, as a C
   client does. Answers 0 when everything checks, else the number of the
   first check that failed. */
#include "gr/plain/GRBDigraph.h"
#include "gr/plain/GRDList.h"
#include "gr/plain/GRDigraph.h"
#include "gr/plain/GREdge.h"
#include "gr/plain/GRNode.h"
#include "gr/plain/GRView.h"

#include <stddef.h>

/* Declared by hand because LineStyle.h holds C++ classes and cannot be included from C. */
void installLineStyle(int style);
void removeLineStyle(int style);
int layOutFromC(void);

static int yields;
/* The yield function takes no arguments, so the digraph it asks about is kept here. */
static GRDigraph* running;
/* Starts at -1 so that a first reading of 0 does not count as a fall. */
static int lastPercentage = -1;
static int percentageFell;

/* Counts the yields and follows the run's progress as a C client reads it. */
static void countYield(void)
{
    int percentage = getPercentageComplete(running);
    ++yields;
    if (percentage < lastPercentage)
        percentageFell = 1;
    lastPercentage = percentage;
}

/* The checks form one else-if chain, so the first failure is kept and the later ones are skipped.
   Check 4 runs the layout whose results checks 5 to 8 and 12 look at, and check 9 expects a second
   run to find nothing changed, so their order matters. */
int layOutFromC(void)
{
    int failed = 0;
    int payload = 7;
    GRDigraph* digraph;
    GRBDigraph* basic;
    GRNode* nodes[3];
    GREdge* edge;
    int i;

    installLineStyle(0);
    digraph = newDigraph();
    basic = GRBDigraphCastDown(digraph);
    running = digraph;
    setYieldFunction(digraph, countYield);
    for (i = 0; i < 3; ++i) {
        nodes[i] = addNode(basic);
        resizeNode(nodes[i], 40 + 20 * i, 30);
    }
    setpViewUserField(GRViewCastDown(nodes[1]), &payload);
    edge = addEdge(basic, nodes[0], nodes[1]);
    addEdge(basic, nodes[1], nodes[2]);

    /* With widths 40, 60 and 80 and gaps of 20, the centres are 20, 90 and 180. The last left side
       is 180 - 40 = 140, and the first edge runs from 20 + 20 = 40 to 90 - 30 = 60. */
    if (itemsInDList(pNodeDList(basic)) != 3 || itemsInDList(pEdgeDList(basic)) != 2)
        failed = 1;
    else if (!edgeExists(basic, nodes[0], nodes[1]) || edgeExists(basic, nodes[1], nodes[0]))
        failed = 2;
    else if (pFromNode(edge) != nodes[0] || !connected(pToPad(edge)))
        failed = 3;
    else if (getNeedsRecalculation(digraph) != 1 || layout(digraph) != GR_LAYOUT_DONE)
        failed = 4;
    else if (getNodeX(nodes[0]) != 20 || getNodeX(nodes[1]) != 90 || getNodeX(nodes[2]) != 180)
        failed = 5;
    else if (getNodeLeft(nodes[2]) != 140 || getNodeWidth(nodes[2]) != 80 || getNodeY(nodes[2]) != 0)
        failed = 6;
    else if (getPadX(pFromPad(edge)) != 40 || getPadX(pToPad(edge)) != 60)
        failed = 7;
    else if (yields < 3 || getpViewUserField(GRViewCastDown(nodes[1])) != &payload)
        failed = 8;
    else if (lastPercentage != 100 || percentageFell || getPercentageComplete(digraph) != 100)
        failed = 12;
    else if (getNeedsRecalculation(digraph) != 0 || layout(digraph) != GR_LAYOUT_UNCHANGED)
        failed = 9;

    /* The middle node must take both edges with it and make a new layout necessary. The node is
       discarded even after a failed check; only the checks are skipped. */
    discardNode(basic, nodes[1]);
    if (!failed && (itemsInDList(pEdgeDList(basic)) != 0 || itemsInDList(pInEdgeDList(nodes[2])) != 0))
        failed = 10;
    if (!failed && layout(digraph) != GR_LAYOUT_DONE)
        failed = 11;
    deleteDigraph(digraph);
    removeLineStyle(0);
    return failed;
}
