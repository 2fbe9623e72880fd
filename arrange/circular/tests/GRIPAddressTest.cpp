/*
 * Checks how dotted addresses are parsed, sorted into classes A, B and C, compared by network and
 * written back as text. It also checks that a change of address flags the owning digraph for
 * recalculation, and that the plain functions accept null. Octets are compared by value, as arrays
 * of four.
 */
#include "gr/circular/GRIPAddress.h"

#include "gr/GRDigraph.h"
#include "gr/GRText.h"
#include "gr/circular/plain/GRCircular.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using Octets = std::array<unsigned char, 4>;

// Copies the octets into an array so that the checks compare values and not pointers; the argument
// must point to at least four.
Octets octetsOf(const unsigned char* octets)
{
    return {octets[0], octets[1], octets[2], octets[3]};
}

struct ParseCase {
    const char* text;
    int ok;
    Octets octets;
};

TEST(IPAddress, ParsesDottedQuadsWithRangeChecks)
{
    // A 0 is refused as the first part but accepted later, and a number without a dot is refused.
    // Every refused text expects four zeros, the value of `{}`.
    const ParseCase cases[] = {
        {"192.168.1.7", 1, {192, 168, 1, 7}},
        {"1.0.0.0", 1, {1, 0, 0, 0}},
        {"255.255.255.255", 1, {255, 255, 255, 255}},
        {"0.1.2.3", 0, {}},
        {"256.1.1.1", 0, {}},
        {"300.1.2.3", 0, {}},
        {"1.2.x.4", 0, {}},
        // Short forms: a missing or empty part is 0, text after the fourth is ignored.
        {"1.2.3", 1, {1, 2, 3, 0}},
        {"10.1", 1, {10, 1, 0, 0}},
        {"1..2.3", 1, {1, 0, 2, 3}},
        {"1..3.4", 1, {1, 0, 3, 4}},
        {"1.2.3.", 1, {1, 2, 3, 0}},
        {"10.", 1, {10, 0, 0, 0}},
        {"1.2.3.4.5", 1, {1, 2, 3, 4}},
        {"1.2.3.4.x", 1, {1, 2, 3, 4}},
        {".1.2.3", 0, {}},
        {"1.2.3.4x", 0, {}},
        {"1.2.256", 0, {}},
        {"-1.2.3.4", 0, {}},
        {"1.2.3.4 ", 0, {}},
        {"10", 0, {}},
        {"", 0, {}},
        {"1.2.3.99999999999", 0, {}},
        {"192.168.100.2001", 0, {}},
        {nullptr, 0, {}},
    };
    for (const ParseCase& c : cases) {
        // Filled with 9s so that a refused text passes only if the parser itself writes the zeros.
        unsigned char octets[4] = {9, 9, 9, 9};
        EXPECT_EQ(GRIPAddress::loadFromString(c.text, octets), c.ok) << (c.text ? c.text : "null");
        EXPECT_EQ(octetsOf(octets), c.octets) << (c.text ? c.text : "null");
    }
}

TEST(IPAddress, ClassesDefaultMasksAndNetworks)
{
    GRCAIPAddress a(nullptr);
    GRCBIPAddress b(nullptr);
    GRCCIPAddress c(nullptr);
    EXPECT_EQ(octetsOf(a.pSubnetMask()), (Octets{255, 0, 0, 0}));
    EXPECT_EQ(octetsOf(b.pSubnetMask()), (Octets{255, 255, 0, 0}));
    EXPECT_EQ(octetsOf(c.pSubnetMask()), (Octets{255, 255, 255, 0}));
    EXPECT_TRUE(a.isDefaultSubnetMask() && b.isDefaultSubnetMask() && c.isDefaultSubnetMask());
    b.setSubnetMaskFromString("255.255.255.0");
    EXPECT_FALSE(b.isDefaultSubnetMask());

    GRIPAddress x;
    GRIPAddress y;
    x.setIPAddressFromString("172.16.5.1");
    y.setIPAddressFromString("172.16.9.1");
    b.setIPAddressFromString("172.16.0.0");
    c.setIPAddressFromString("172.16.5.0");
    EXPECT_TRUE(b.sameNetwork(&x) && b.sameNetwork(&y));
    EXPECT_TRUE(c.sameNetwork(&x));
    EXPECT_FALSE(c.sameNetwork(&y));
    // An address without a class type matches no network here, not even its own.
    EXPECT_FALSE(x.sameNetwork(&x));
    EXPECT_EQ(GRIPAddress().isDefaultSubnetMask(), 1);

    // The pairs sit on the class borders: 127 is A and 128 is B, 191 is B and 192 is C. First
    // octets of 224 and above count as C too.
    const std::pair<const char*, const char*> classes[] = {{"10.1.2.3", "A"}, {"127.0.0.1", "A"},
        {"128.0.0.1", "B"}, {"191.1.1.1", "B"}, {"192.0.0.1", "C"}, {"224.0.0.1", "C"}, {"255.1.1.1", "C"}};
    for (const auto& [text, expected] : classes) {
        GRIPAddress address;
        ASSERT_EQ(address.setIPAddressFromString(text), 1);
        const std::string got = address.isClassC() ? "C"
            : address.isClassB()                   ? "B"
            : address.isClassA()                   ? "A"
                                                   : "?";
        EXPECT_EQ(got, expected) << text;
        // The caller owns the new object, as well as the one made from it below, and deletes both.
        GRIPAddress* network = GRNewClassIPAddress(address, nullptr);
        EXPECT_TRUE(network->isDefaultSubnetMask());
        GRIPAddress* same = network->newIPAddress();
        // Compares the types of the objects, not of the pointers: the copy must have the same
        // class type as its source.
        EXPECT_EQ(typeid(*same), typeid(*network));
        delete same;
        delete network;
    }
}

TEST(IPAddress, TextsAndChangesMarkTheDigraph)
{
    GRDigraph digraph(nullptr, 0);
    digraph.lastLayoutStyle(digraph.layoutStyle());
    GRIPAddress address(&digraph);
    GRText text;
    EXPECT_EQ(address.getIPAddressString(&text), nullptr);
    EXPECT_EQ(address.getSubnetMaskString(&text), nullptr);

    // Cleared before a change, so that a 1 afterwards can only come from that change.
    digraph.needsRecalculation(0);
    ASSERT_EQ(address.setIPAddressFromString("10.1.2.3"), 1);
    EXPECT_EQ(digraph.needsRecalculation(), 1);
    EXPECT_STREQ(address.getIPAddressString(&text), "10.1.2.3");
    EXPECT_STREQ(address.getSubnetMaskString(&text), "0.0.0.0");

    digraph.needsRecalculation(0);
    GRIPAddress same;
    same.setIPAddressFromString("10.1.2.3");
    // Copying equal octets is no change and leaves the flag at 0.
    address.copy(&same);
    EXPECT_EQ(digraph.needsRecalculation(), 0);

    // A refused text still changes the address: the old octets are replaced by zeros and the flag
    // is raised.
    EXPECT_EQ(address.setIPAddressFromString("bad"), 0);
    EXPECT_EQ(octetsOf(address.pIPOctet()), (Octets{0, 0, 0, 0}));
    EXPECT_EQ(digraph.needsRecalculation(), 1);
    EXPECT_EQ(GRIPAddress::octetValue(address.pIPOctet(), 4), 0);
}

TEST(IPAddress, PlainFunctionsAnswerDefaultsForNull)
{
    // Null answers 0 or a null pointer, except here, where it counts as having the default mask.
    EXPECT_EQ(isDefaultSubnetMask(nullptr), 1);
    EXPECT_EQ(sameNetwork(nullptr, nullptr), 0);
    EXPECT_EQ(isClassC(nullptr), 0);
    EXPECT_EQ(pSubnetMask(nullptr), nullptr);
    EXPECT_EQ(setIPAddressFromString(nullptr, "1.2.3.4"), 0);
    GRCCIPAddress* c = newCCIPAddress(nullptr);
    EXPECT_EQ(setIPAddressFromString(GRIPAddressCastDown(c), "192.168.1.0"), 1);
    EXPECT_EQ(getOctetValue(c, c->pIPOctet(), 2), 1);
    EXPECT_EQ(setOctetValue(c, c->pIPOctet(), 7, 3), 7);
    deleteCCIPAddress(c);
}

} // namespace
