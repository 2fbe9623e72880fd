/*
 * Writes a digraph with hierarchical layout settings to a temporary file, looks at parts of the
 * text, then reads it into a second digraph and compares. The values cover the whole view, its
 * nodes and an edge, so a setting lost on either side of the round trip shows up. The fixture
 * supplies the file and its name.
 */
#include "GRTestFiles.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class HModelFileTest : public testing::Test {
protected:
    std::string text() { return temp.text(); }
    TempFile temp;
    // Members are initialised in the order they are declared, so temp must stay above path.
    const std::string path = temp.name();
};

TEST_F(HModelFileTest, ParametersNodesAndEdgesRoundTrip)
{
    GRDigraph written(nullptr, 0);
    GRNode* a = written.addNode();
    GRNode* b = written.addNode();
    GREdge* e = written.addEdge(a, b);
    GRHTailor* t = pHTailor(pIHDigraph(&written));
    t->hlevelOrientation(GR_LEFT_TO_RIGHT);
    t->hlevelJustification(GR_TOP_JUSTIFIED);
    t->minimumSlopePercent(35);
    t->hlevelSpacing(50);
    t->hnodeSpacing(31);
    t->usePorts(1);
    t->pHNodeFramePercent()->framePercent(80);
    pHExpert(pIHDigraph(&written))->softEdges(1);
    pIHNode(a)->stretchable(3);
    pIHNode(b)->invertible(1);
    pIHNode(b)->numberOfInPorts(2);
    // Port 2 lies within the two in-ports just given to b, the edge's target.
    pIHEdge(e)->toPortNumber(2);
    // Nothing below makes sense without the file, so a result other than 0 ends the test here.
    ASSERT_EQ(written.writeModelFile(path.c_str(), 1), 0);
    const std::string file = text();
    EXPECT_NE(file.find("// Hierarchical Layout"), std::string::npos);
    EXPECT_NE(file.find("// hlevelOrientation\nLEFT_TO_RIGHT"), std::string::npos);
    // The file names the justification as the caller sees it: with levels running left to right,
    // the working frame's top is the left side. Reading still has to give back GR_TOP_JUSTIFIED.
    EXPECT_NE(file.find("// hlevelJustification\nLEFT_JUSTIFIED"), std::string::npos);
    // The out-ports were never set, and such a value is left out of the file.
    EXPECT_EQ(file.find("// numberOfOutPorts"), std::string::npos);

    GRDigraph read(nullptr, 0);
    ASSERT_EQ(read.readModelFile(path.c_str()), 0);
    GRHTailor* r = pHTailor(pIHDigraph(&read));
    EXPECT_EQ(r->hlevelOrientation(), GR_LEFT_TO_RIGHT);
    EXPECT_EQ(r->hlevelJustification(), GR_TOP_JUSTIFIED);
    EXPECT_EQ(r->minimumSlopePercent(), 35);
    EXPECT_EQ(r->hlevelSpacing(), 50);
    EXPECT_EQ(r->hnodeSpacing(), 31);
    EXPECT_EQ(r->usePorts(), 1);
    EXPECT_EQ(r->pHNodeFramePercent()->framePercent(), 80);
    EXPECT_EQ(pHExpert(pIHDigraph(&read))->softEdges(), 1);
    // The size is asserted before the first and last cells are used, and the nodes are expected in
    // the order they were written.
    ASSERT_EQ(read.pNodeDList()->itemsInDList(), 2);
    auto* ra = static_cast<GRNode*>(read.pNodeDList()->pFirstDListOb()->pObject());
    auto* rb = static_cast<GRNode*>(read.pNodeDList()->pLastDListOb()->pObject());
    EXPECT_EQ(pIHNode(ra)->stretchable(), 3);
    EXPECT_EQ(pIHNode(rb)->invertible(), 1);
    EXPECT_EQ(pIHNode(rb)->numberOfInPorts(), 2);
    ASSERT_EQ(read.pEdgeDList()->itemsInDList(), 1);
    EXPECT_EQ(
        pIHEdge(static_cast<GREdge*>(read.pEdgeDList()->pFirstDListOb()->pObject()))->toPortNumber(), 2);
}

} // namespace
