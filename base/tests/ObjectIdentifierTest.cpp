/*
 * Tests the two-way map between objects and integer identifiers: numbering, ownership, retagging,
 * archiving and references made before their object is known. A caller can ask for an identifier
 * that is still free and leave a function or a selector, which the map runs when tagObject fills
 * that identifier. Node serves as both the tagged object and the waiting target, and its record of
 * names shows which calls arrived and in what order.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <array>
#include <gtest/gtest.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/String.h>
#include <string>
#include <vector>

namespace {

// An object that notes the objects it is handed, by name.
class Node : public pf::Object {
public:
    explicit Node(std::string name)
        : name(std::move(name))
    {
    }
    PF_CLASS();
    // Keeps the name and not the pointer, so the record stays readable whatever becomes of the
    // peer.
    void setPeer(Node* peer) { seen.push_back(peer ? peer->name : "nil"); }

    std::string name;
    std::vector<std::string> seen;
};

pf::Class& Node::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<Node>("ObjectIdentifierTestNode", pf::Object::classObject());
        // Callers pass "setPeer:" as a string, so the method has to be registered under that
        // selector to be reached.
        c.addMethod("setPeer:", &Node::setPeer);
        return c;
    }();
    return defined;
}

pf::Ref<Node> node(std::string name)
{
    return pf::make<Node>(std::move(name));
}

TEST(ObjectIdentifier, HandsOutIdentifiersFromOne)
{
    auto map = ZGObjectIdentifier::objectIdentifier();
    auto a = node("a"), b = node("b"), c = node("c");
    EXPECT_EQ(map->tagObject(*a), 1);
    EXPECT_EQ(map->tagObject(*b), 2);
    EXPECT_EQ(map->maximumIdentifier(), 2);
    // An explicit identifier above the highest one raises it, so the next automatic number is 11.
    // The explicit 3 further down fills a lower number and leaves the highest at 11.
    map->tagObject(*c, 10);
    EXPECT_EQ(map->maximumIdentifier(), 10);
    auto d = node("d");
    EXPECT_EQ(map->tagObject(*d), 11);
    auto e = node("e");
    map->tagObject(*e, 3);
    EXPECT_EQ(map->maximumIdentifier(), 11);

    EXPECT_EQ(map->objectForIdentifier(10), c.get());
    EXPECT_EQ(map->identifierForObject(*d), 11);
    EXPECT_EQ(map->objectForIdentifier(99), nullptr);
    auto stranger = node("s");
    // Zero means "no identifier", which fits with numbering that starts at one.
    EXPECT_EQ(map->identifierForObject(*stranger), 0);
    EXPECT_FALSE(map->objectHasIdentifier(*stranger));
    // The first call tags the stranger with the next number, 11 + 1 = 12. The second finds that
    // entry and uses up no new number.
    EXPECT_EQ(map->forceIdentifierForObject(*stranger), 12);
    EXPECT_EQ(map->forceIdentifierForObject(*stranger), 12);
}

TEST(ObjectIdentifier, KeepsRegisteredObjectsAliveUntilRemoved)
{
    auto map = ZGObjectIdentifier::objectIdentifier();
    pf::Weak<Node> weak;
    {
        // The end of this block drops the test's own reference, leaving the map as the only owner.
        auto a = node("a");
        weak = a.get();
        map->tagObject(*a, 4);
    }
    ASSERT_TRUE(weak);
    // Releases the last reference, so the object is gone once the call returns.
    map->removeObject(*weak.get());
    EXPECT_FALSE(weak);
    EXPECT_EQ(map->objectForIdentifier(4), nullptr);
    auto unknown = node("u");
    // Removing an object that was never tagged is allowed and does nothing.
    map->removeObject(*unknown);
}

TEST(ObjectIdentifier, RetaggingLeavesNoStaleEntries)
{
    auto map = ZGObjectIdentifier::objectIdentifier();
    auto a = node("a");
    map->tagObject(*a, 1);
    map->tagObject(*a, 5);
    EXPECT_EQ(map->objectForIdentifier(1), nullptr);
    EXPECT_EQ(map->objectForIdentifier(5), a.get());
    EXPECT_EQ(map->identifierForObject(*a), 5);

    // Another object takes identifier 5 over: a loses it, and is released by the map.
    pf::Weak<Node> weakA = a.get();
    // The map must be the sole owner before b takes over identifier 5, or weakA could not show
    // that the map let go.
    a = nullptr;
    auto b = node("b");
    map->tagObject(*b, 5);
    EXPECT_FALSE(weakA);
    EXPECT_EQ(map->objectForIdentifier(5), b.get());
    // A new object may be given the address that a had. An entry left behind under that address
    // would answer 5 here instead of 0.
    auto c = node("c");
    EXPECT_EQ(map->identifierForObject(*c), 0);
}

TEST(ObjectIdentifier, ForwardReferencesWakeUpOnceInOrder)
{
    auto map = ZGObjectIdentifier::objectIdentifier();
    auto line = node("line"), label = node("label"), target = node("target");
    std::vector<std::string> order;
    map->objectForIdentifier(7, *line, [&](pf::Object& found) {
        order.push_back("line");
        // The object is handed over before it is registered.
        EXPECT_EQ(map->objectForIdentifier(7), nullptr);
        EXPECT_EQ(&found, target.get());
    });
    map->objectForIdentifier(7, *label, "setPeer:");
    EXPECT_TRUE(label->seen.empty());

    map->tagObject(*target, 7);
    // The identifier is known by now, so the function runs during this call and is not kept for
    // later.
    map->objectForIdentifier(7, *label, [&](pf::Object&) { order.push_back("at once"); });
    EXPECT_EQ(order, (std::vector<std::string>{"line", "at once"}));
    EXPECT_EQ(label->seen, (std::vector<std::string>{"target"}));

    // Tagging the same object again must not wake anyone: the waiting entries were used up the
    // first time, so the counts stay at 2 and 1.
    map->tagObject(*target, 7);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(label->seen.size(), 1u);
}

TEST(ObjectIdentifier, AWaitingTargetThatWentAwayIsNotCalled)
{
    auto map = ZGObjectIdentifier::objectIdentifier();
    int calls = 0;
    {
        // Waiting does not keep a target alive. This node dies at the end of the block with both
        // kinds of request, function and selector, still pending.
        auto gone = node("gone");
        map->objectForIdentifier(3, *gone, [&](pf::Object&) { ++calls; });
        map->objectForIdentifier(3, *gone, "setPeer:");
    }
    auto kept = node("kept");
    // Waits behind the two dead entries for the same identifier, to show that they do not stop the
    // later ones from being served.
    map->objectForIdentifier(3, *kept, "setPeer:");
    auto object = node("object");
    map->tagObject(*object, 3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kept->seen, (std::vector<std::string>{"object"}));
}

TEST(ObjectIdentifier, ArchivesTheHighestIdentifierOnly)
{
    auto map = ZGObjectIdentifier::objectIdentifier();
    EXPECT_EQ(descriptionWithoutWhitespace(*map->archiveDictionary()), "{highestID=0;}");
    // The number arrives as the string "12" and is read as an integer, so the next identifier is
    // 13.
    auto read = ZGObjectIdentifier::objectIdentifierWithDictionary(
        *pf::Dictionary::make({{"highestID", pf::String::make("12")}}));
    auto a = node("a");
    EXPECT_EQ(read->tagObject(*a), 13);
    EXPECT_EQ(ZGObjectIdentifier::objectIdentifierWithDictionary(nilDictionary())->maximumIdentifier(), 0);

    // This is the largest 32-bit int. There is no next number, so tagging raises instead of
    // wrapping to a negative identifier.
    read->setMaximumIdentifier(2147483647);
    auto b = node("b");
    EXPECT_THROW(read->tagObject(*b), pf::Exception);
}

TEST(ObjectIdentifier, ChecksReferencesOfPresentKeys)
{
    auto map = ZGObjectIdentifier::objectIdentifier();
    auto a = node("a");
    map->tagObject(*a, 2);
    constexpr std::array<std::string_view, 2> keys{"head", "tail"};
    EXPECT_TRUE(map->checkReferences(nilDictionary(), keys));
    EXPECT_TRUE(map->checkReferences(*pf::Dictionary::make({{"head", pf::String::make("2")}}), keys));
    // Identifier 2 is tagged but 5 is not, so one dangling reference fails the whole check. A key
    // that is absent, as in the line before, is no failure.
    EXPECT_FALSE(map->checkReferences(
        *pf::Dictionary::make({{"head", pf::String::make("2")}, {"tail", pf::String::make("5")}}), keys));
    // Only the listed keys are examined, so the dangling 5 goes unnoticed with an empty list.
    EXPECT_TRUE(map->checkReferences(*pf::Dictionary::make({{"tail", pf::String::make("5")}}), {}));
}

TEST(ObjectIdentifier, WarnsAboutIdentifiersNeverResolved)
{
    pf::LogCapture log;
    auto waiting = node("w");
    {
        // The warning comes when the map is destroyed, so the map must die while the log is still
        // being captured. Three requests wait on identifiers 4 and 9, and the warning counts the
        // two identifiers, not the requests.
        auto map = ZGObjectIdentifier::objectIdentifier();
        map->objectForIdentifier(4, *waiting, "setPeer:");
        map->objectForIdentifier(4, *waiting, "setPeer:");
        map->objectForIdentifier(9, *waiting, "setPeer:");
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Warning: 2 unique IDs never resolved"}));
    EXPECT_TRUE(waiting->seen.empty());
}

} // namespace
