/*
 * Checks how circular layout settings, node groups and addresses, networks and a sub-site's
 * settings get through a digraph's model file. The tests mostly fill one digraph through its
 * circular graph and tailor, write it, look for exact lines in the text, then read the file into a
 * fresh digraph and compare. Two work without a file: one on the defaults a new tailor holds, one
 * on the setter functions that refuse bad values. Network lines are fed straight to the section
 * reader, which serves both to set up data and to test bad input. Files live in temporary paths
 * owned by the fixture.
 */
#include "gr/circular/GRCModelFile.h"

#include "GRTestFiles.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRText.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/plain/GRCircular.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Joins the graph's networks in list order as "address;mask " with a trailing space, so one string
// comparison covers count, order and content. Both conversions use the same text object, so the
// first result is appended before the second call. An empty list gives an empty string.
std::string networksOf(GRCGraph* graph)
{
    std::string all;
    GRText text;
    for (GRDListOb* cell = graph->pSubnetMaskDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* entry = static_cast<GRIPAddress*>(cell->pObject());
        all += entry->pRepresentTBYTEAsString(entry->pIPOctet(), &text);
        all += ';';
        all += entry->pRepresentTBYTEAsString(entry->pSubnetMask(), &text);
        all += ' ';
    }
    return all;
}

class CModelFileTest : public testing::Test {
protected:
    // Returns a copy of the name, while the TempFile itself stays in the fixture until the test
    // body has ended. Calling it twice gives a test two files that exist side by side.
    std::string newPath() { return files.emplace_back().name(); }

    std::list<TempFile> files;
};

TEST_F(CModelFileTest, NewTailorHasTheDefaultsAndLeavesTheDigraphClean)
{
    GRDigraph digraph(nullptr, 1);
    digraph.lastLayoutStyle(1);
    // The flag is cleared before the circular graph is first asked for, so a 1 afterwards could
    // only come from creating or fetching the tailor.
    digraph.needsRecalculation(0);
    GRCTailor* t = pCTailor(pICGraph(&digraph));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(digraph.needsRecalculation(), 0);
    EXPECT_DOUBLE_EQ(t->nodeSpacingMultiplier(), 1.5);
    EXPECT_EQ(t->clusterByGroupID(), 1);
    EXPECT_EQ(t->clusterByIPAddress(), 1);
    EXPECT_EQ(t->edgeDegree(), 5);
    EXPECT_EQ(t->automateGroupIDs(), 0);
    EXPECT_EQ(t->clusterPositioning(), 1);
    EXPECT_EQ(t->minimumNodesInCluster(), 4);
    EXPECT_EQ(t->maximumNodesInCluster(), 20);
    EXPECT_EQ(t->disableMinimumNodesInCluster(), 0);
    EXPECT_EQ(t->disableMaximumNodesInCluster(), 0);
    EXPECT_EQ(t->clusterByBiconnectivity(), 1);
    EXPECT_EQ(t->undirected(), 1);
}

TEST_F(CModelFileTest, OutOfRangeSettingsAreIgnored)
{
    GRDigraph digraph(nullptr, 1);
    GRCTailor* t = pCTailor(pICGraph(&digraph));
    // The setters return the value in force afterwards, so a refused value shows up as the old
    // one. Here 25 is above the maximum of 20 and 0 is too small, so 4 stays; a maximum of 3 would
    // fall below that minimum, so 20 stays.
    EXPECT_EQ(setMinimumNodesInCluster(t, 25), 4);
    EXPECT_EQ(setMinimumNodesInCluster(t, 0), 4);
    EXPECT_EQ(setMaximumNodesInCluster(t, 3), 20);
    EXPECT_EQ(setEdgeDegree(t, -1), 5);
    EXPECT_DOUBLE_EQ(setNodeSpacingMultiplier(t, 0.0), 1.5);
    // The two bounds may be equal: the maximum can come down to the minimum of 4, and 4 is then
    // still accepted as the minimum.
    EXPECT_EQ(setMaximumNodesInCluster(t, 4), 4);
    EXPECT_EQ(setMinimumNodesInCluster(t, 4), 4);
    digraph.lastLayoutStyle(1);
    digraph.needsRecalculation(0);
    // Zero is the lowest edge degree accepted, unlike the -1 above, and the change from 5 to 0
    // must raise the flag just cleared.
    EXPECT_EQ(setEdgeDegree(t, 0), 0);
    EXPECT_EQ(digraph.needsRecalculation(), 1);

    // Without an object the getters answer with the defaults: 20 here, although t now holds 4.
    EXPECT_EQ(getMaximumNodesInCluster(nullptr), 20);
    EXPECT_DOUBLE_EQ(getNodeSpacingMultiplier(nullptr), 1.5);
    EXPECT_EQ(getClusterByBiconnectivity(nullptr), 1);
    EXPECT_EQ(getGroupID(nullptr), 0);
    EXPECT_EQ(pICGraph(nullptr), nullptr);

    GRCTailor copy(nullptr);
    copy.vCopy(t);
    // The maximum of 4 and degree of 0 differ from the defaults of 20 and 5, so they can only have
    // come from the copy.
    EXPECT_EQ(copy.maximumNodesInCluster(), 4);
    EXPECT_EQ(copy.edgeDegree(), 0);
}

TEST_F(CModelFileTest, SettingsNodesAndNetworksRoundTrip)
{
    const std::string path = newPath();
    GRDigraph written(nullptr, 1);
    ASSERT_EQ(written.layoutStyle(), GR_STYLE_CIRCULAR);
    GRNode* a = written.addNode();
    GRNode* b = written.addNode();
    written.addNode();
    written.addEdge(a, b);
    GRCGraph* graph = pICGraph(&written);
    GRCTailor* t = graph->pCTailor();
    // The tailor values set from here on all differ from the defaults, so a setting lost in
    // writing or reading cannot pass unnoticed.
    t->nodeSpacingMultiplier(2.25);
    t->automateGroupIDs(1);
    t->clusterByGroupID(0);
    t->clusterByIPAddress(0);
    t->clusterByBiconnectivity(0);
    t->edgeDegree(7);
    // Written before the larger maximum: reading must not drop it.
    t->maximumNodesInCluster(30);
    t->minimumNodesInCluster(25);
    t->disableMinimumNodesInCluster(1);
    t->disableMaximumNodesInCluster(1);
    t->clusterPositioning(2);
    setGroupID(pICNode(a), 3);
    pIPAddress(pICNode(a))->setIPAddressFromString("10.1.2.3");
    pIPAddress(pICNode(b))->setIPAddressFromString("192.168.1.7");
    // The section reader adds to the graph's own list, which makes it a short way to set up
    // networks before writing.
    GRCModelFile section(&written);
    section.readNetwork("10.0.0.0;255.255.0.0");
    section.readNetwork("172.16.0.0;255.255.255.0");
    ASSERT_EQ(written.writeModelFile(path.c_str(), 1), 0);

    const std::string text = readWhole(path);
    EXPECT_NE(text.find("// Circular Layout"), std::string::npos);
    // Heading and both entries are matched as one string, which also fixes their order and that
    // nothing stands between them.
    EXPECT_NE(
        text.find("// Networks (IPAddress;Subnet Mask)\n10.0.0.0;255.255.0.0\n172.16.0.0;255.255.255.0\n"),
        std::string::npos);
    EXPECT_NE(text.find("// nodeSpacingMultiplier\n2.250000\n"), std::string::npos);
    EXPECT_EQ(text.find("// clusterPositioning"), std::string::npos);
    EXPECT_EQ(text.find("// Subsite topology filename"), std::string::npos);

    GRDigraph read(nullptr, 0);
    ASSERT_EQ(read.readModelFile(path.c_str()), 0);
    EXPECT_EQ(read.layoutStyle(), GR_STYLE_CIRCULAR);
    GRCGraph* readGraph = pICGraph(&read);
    GRCTailor* r = readGraph->pCTailor();
    EXPECT_DOUBLE_EQ(r->nodeSpacingMultiplier(), 2.25);
    EXPECT_EQ(r->automateGroupIDs(), 1);
    EXPECT_EQ(r->clusterByGroupID(), 0);
    EXPECT_EQ(r->clusterByIPAddress(), 0);
    EXPECT_EQ(r->clusterByBiconnectivity(), 0);
    EXPECT_EQ(r->edgeDegree(), 7);
    // 25 is above the default maximum of 20, so it survives only if reading does not hold it
    // against that default.
    EXPECT_EQ(r->minimumNodesInCluster(), 25);
    EXPECT_EQ(r->maximumNodesInCluster(), 30);
    EXPECT_EQ(r->disableMinimumNodesInCluster(), 1);
    EXPECT_EQ(r->disableMaximumNodesInCluster(), 1);
    // The 2 set above is not written to the file, so the reading side keeps its default of 1.
    EXPECT_EQ(r->clusterPositioning(), 1);
    EXPECT_EQ(networksOf(readGraph), "10.0.0.0;255.255.0.0 172.16.0.0;255.255.255.0 ");
    // The cast gives null unless the entry read from the file really is a GRCBIPAddress.
    EXPECT_NE(dynamic_cast<GRCBIPAddress*>(
                  static_cast<GRIPAddress*>(readGraph->pSubnetMaskDList()->pLastDListOb()->pObject())),
        nullptr);

    std::string nodes;
    GRText address;
    for (GRDListOb* cell = read.pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRCNode* view = pICNode(static_cast<GRNode*>(cell->pObject()));
        const char* s = view->pIPAddress()->getIPAddressString(&address);
        nodes += std::to_string(view->groupID()) + "/" + (s ? s : "-") + " ";
    }
    // The third node was given neither group nor address, hence 0 and the dash for a null string.
    EXPECT_EQ(nodes, "3/10.1.2.3 0/192.168.1.7 0/- ");
}

TEST_F(CModelFileTest, BadNetworkLinesAddNothing)
{
    GRDigraph digraph(nullptr, 1);
    GRCModelFile section(&digraph);
    // In turn: no separator, no mask, a letter as an octet, an octet above 255, an empty line and
    // a lone separator. The single count at the end covers them together with the null line.
    for (const char* line : {"10.0.0.0", "10.0.0.0;", "x.0.0.0;255.0.0.0", "10.0.0.0;255.0.0.256", "", ";"})
        section.readNetwork(line);
    section.readNetwork(nullptr);
    EXPECT_EQ(pICGraph(&digraph)->pSubnetMaskDList()->itemsInDList(), 0);
}

TEST_F(CModelFileTest, AddressesInTheirShortFormsRead)
{
    const std::string path = newPath();
    {
        GRDigraph written(nullptr, 1);
        pIPAddress(pICNode(written.addNode()))->setIPAddressFromString("10.1.2.3");
        GRCModelFile section(&written);
        section.readNetwork("172.16.0.0;255.255.255.0");
        ASSERT_EQ(written.writeModelFile(path.c_str(), 1), 0);
    }
    std::string text = readWhole(path);
    // The newlines on both sides make the search match whole lines only, so the address cannot be
    // found inside a longer one.
    for (auto [full, shortForm] : {std::pair{"\n10.1.2.3\n", "\n10.1\n"},
             std::pair{"\n172.16.0.0;255.255.255.0\n", "\n172.16;255.255.255.\n"}}) {
        const std::size_t at = text.find(full);
        ASSERT_NE(at, std::string::npos) << full;
        text.replace(at, std::strlen(full), shortForm);
    }
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is read.
    std::ofstream(path) << text;

    GRDigraph read(nullptr, 0);
    ASSERT_EQ(read.readModelFile(path.c_str()), 0);
    EXPECT_EQ(networksOf(pICGraph(&read)), "172.16.0.0;255.255.255.0 ");
    GRText address;
    GRNode* node = static_cast<GRNode*>(read.pNodeDList()->pFirstDListOb()->pObject());
    EXPECT_STREQ(pICNode(node)->pIPAddress()->getIPAddressString(&address), "10.1.0.0");
}

TEST_F(CModelFileTest, ANodeWithoutGroupOrAddressWritesNoCircularLines)
{
    const std::string path = newPath();
    GRDigraph digraph(nullptr, 1);
    digraph.addNode();
    ASSERT_EQ(digraph.writeModelFile(path.c_str(), 1), 0);
    const std::string text = readWhole(path);
    EXPECT_EQ(text.find("// groupID"), std::string::npos);
    EXPECT_EQ(text.find("// IPAddress"), std::string::npos);
    EXPECT_EQ(text.find("// Networks"), std::string::npos);
}

TEST_F(CModelFileTest, SubsiteSettingsComeFromTheirOwnFileAndNeverFromItself)
{
    const std::string path = newPath();
    const std::string subsitePath = newPath();
    GRDigraph written(nullptr, 1);
    written.addNode();
    GRDigraph* subsite = pSubsiteDigraph(pICGraph(&written));
    ASSERT_NE(subsite, nullptr);
    EXPECT_EQ(subsite->layoutStyle(), GR_STYLE_HIERARCHICAL);
    EXPECT_EQ(subsite->pTailor()->undirected(), 0);
    subsite->pTailor()->randomize(1);
    subsite->addNode();
    // The sub-site digraph's name is the path its settings go to; writing the main digraph writes
    // that file too and records the path.
    subsite->pNameText()->pString(subsitePath.c_str());
    ASSERT_EQ(written.writeModelFile(path.c_str(), 1), 0);
    EXPECT_NE(readWhole(path).find("// Subsite topology filename\n" + subsitePath + "\n"), std::string::npos);
    const std::string subsiteText = readWhole(subsitePath);
    EXPECT_NE(subsiteText.find("// Hierarchical Layout"), std::string::npos);

    GRDigraph read(nullptr, 0);
    ASSERT_EQ(read.readModelFile(path.c_str()), 0);
    GRDigraph* readSubsite = pICGraph(&read)->pQuerySubsiteDigraph();
    ASSERT_NE(readSubsite, nullptr);
    EXPECT_EQ(readSubsite->pTailor()->randomize(), 1);
    // The sub-site had one node when written, yet only its settings come back.
    EXPECT_EQ(readSubsite->pNodeDList()->itemsInDList(), 0);
    EXPECT_EQ(readWhole(subsitePath), subsiteText);

    // A sub-site file named like the digraph is neither written over it nor
    // read back as its own sub sites.
    subsite->pNameText()->pString(path.c_str());
    // With both names equal to the path being written, the sub-site has no file of its own. The
    // circular heading must survive, and reading must leave the sub-site digraph null and the file
    // unchanged.
    written.pNameText()->pString(path.c_str());
    ASSERT_EQ(written.writeModelFile(path.c_str(), 1), 0);
    const std::string selfNamed = readWhole(path);
    EXPECT_NE(selfNamed.find("// Circular Layout"), std::string::npos);
    GRDigraph again(nullptr, 0);
    ASSERT_EQ(again.readModelFile(path.c_str()), 0);
    EXPECT_EQ(pICGraph(&again)->pQuerySubsiteDigraph(), nullptr);
    EXPECT_EQ(readWhole(path), selfNamed);
}

} // namespace
