/*
 * Checks the graphics list of a canvas and the cursors that walk stacks of graphics. The fixture
 * holds the canvas's own list by reference, so changes made through the canvas and through the
 * list meet in the same object. The first tests follow the lookup from identifier to graphic as
 * objects enter, leave and change identifier; the next cover stacking order, membership and the
 * reading order of text. The last two run cursors over hand-built nested groups and compare the
 * graphics they answer, in order.
 */
#include "ModelFixtures.h"

#include <ZeltDraw/ZCGraphicCursor.h>
#include <pf/Exception.h>

namespace {

class GraphicsListTest : public ModelTest {
protected:
    // Sets the owner of each component before the vector is moved into the group, because the
    // parameter can't be relied on to hold its elements afterwards. The group isn't put into the
    // list here; a test adds it when it needs to.
    pf::Ref<StandInGroup> group(std::vector<pf::Ref<ZCGraphic>> components)
    {
        pf::Ref<StandInGroup> g = graphic<StandInGroup>(pf::makeRect(0, 0, 10, 10));
        for (const auto& component : components)
            component->setOwnerGroup(g.get());
        g->components = std::move(components);
        return g;
    }

    // Drains the cursor from where it stands until it answers null, so a cursor that has already
    // advanced yields just the remainder.
    std::vector<ZCGraphic*> walk(ZCGraphicCursor& cursor)
    {
        std::vector<ZCGraphic*> seen;
        for (ZCGraphic* g = cursor.nextObject(); g; g = cursor.nextObject())
            seen.push_back(g);
        return seen;
    }

    // The base class is constructed before this member, so the canvas can be used in the
    // initialiser.
    ZCGraphicsList& list = canvas->graphicsList();
};

TEST_F(GraphicsListTest, TheTableReachesIntoNestedGroups)
{
    pf::Ref<ZCGraphic> deep = graphic(pf::ZeroRect);
    pf::Ref<StandInGroup> inner = group({deep});
    pf::Ref<StandInGroup> outer = group({inner});
    // Just the outermost group is added, yet both levels beneath it must be found by identifier,
    // and must leave with it.
    list.addObject(*outer);
    EXPECT_EQ(list.graphicWithID(deep->uniqueID()), deep.get());
    EXPECT_EQ(list.graphicWithID(inner->uniqueID()), inner.get());
    list.removeObject(*outer);
    EXPECT_EQ(list.graphicWithID(deep->uniqueID()), nullptr);
    EXPECT_EQ(list.graphicWithID(outer->uniqueID()), nullptr);
    // Entered again so that emptying the list in one call is also seen to drop the nested
    // identifiers.
    list.addObject(*outer);
    list.removeAllObjects();
    EXPECT_EQ(list.graphicWithID(inner->uniqueID()), nullptr);
    EXPECT_EQ(list.count(), 0u);
}

TEST_F(GraphicsListTest, TheTableFollowsAGraphicWhoseIdentifierChanges)
{
    pf::Ref<ZCGraphic> component = graphic(pf::ZeroRect);
    pf::Ref<StandInGroup> g = group({component});
    pf::Ref<ZCGraphic> loose = graphic(pf::ZeroRect);
    canvas->addGraphic(*g);
    canvas->addGraphic(*loose);
    // Taken before the reassignment, since uniqueID() gives the new number afterwards. One graphic
    // is nested and the other stands at the top level, so both kinds of entry are covered.
    std::int32_t old[] = {component->uniqueID(), loose->uniqueID()};
    component->reassignUniqueID();
    loose->reassignUniqueID();
    EXPECT_EQ(list.graphicWithID(old[0]), nullptr);
    EXPECT_EQ(list.graphicWithID(old[1]), nullptr);
    EXPECT_EQ(list.graphicWithID(component->uniqueID()), component.get());
    EXPECT_EQ(list.graphicWithID(loose->uniqueID()), loose.get());
    EXPECT_EQ(canvas->objectIdentifier().objectForIdentifier(loose->uniqueID()), loose.get());
    canvas->removeGraphic(*g);
    EXPECT_EQ(list.graphicWithID(component->uniqueID()), nullptr);
}

TEST_F(GraphicsListTest, NeighboursInStackingOrderWrapAround)
{
    pf::Ref<ZCGraphic> a = graphic(pf::ZeroRect);
    pf::Ref<ZCGraphic> b = graphic(pf::ZeroRect);
    list.addObject(*a);
    // A lone graphic has no neighbour: the wrap-around gives null, not the graphic itself.
    EXPECT_EQ(list.nextGraphic(*a), nullptr);
    list.addObject(*b);
    EXPECT_EQ(list.nextGraphic(*a), b.get());
    EXPECT_EQ(list.nextGraphic(*b), a.get());
    EXPECT_EQ(list.previousGraphic(*a), b.get());
    pf::Ref<ZCGraphic> stranger = graphic(pf::ZeroRect);
    // Asking for the neighbour of a graphic outside the list throws, while removing such a graphic
    // does nothing and leaves the count at 2.
    EXPECT_THROW(list.nextGraphic(*stranger), pf::Exception);
    list.removeObject(*stranger);
    EXPECT_EQ(list.count(), 2u);
}

TEST_F(GraphicsListTest, SeveralGraphicsEnterInOneMoveAndMembershipFollowsEveryChange)
{
    pf::Ref<ZCGraphic> a = graphic(pf::ZeroRect);
    pf::Ref<ZCGraphic> b = graphic(pf::ZeroRect);
    pf::Ref<ZCGraphic> c = graphic(pf::ZeroRect);
    pf::Ref<ZCGraphic> inner = graphic(pf::ZeroRect);
    pf::Ref<StandInGroup> g = group({inner});
    list.addObject(*a);
    list.insertObjects({b, g, c}, 0);
    EXPECT_EQ(list.array(), (std::vector<pf::Ref<ZCGraphic>>{b, g, c, a}));
    EXPECT_EQ(list.graphicWithID(inner->uniqueID()), inner.get());
    // The list has four entries, so index 5 is past the end. The refused insertion must leave
    // membership as it was. Note that inner is found by identifier through its group but doesn't
    // count as contained.
    EXPECT_THROW(list.insertObjects({inner}, 5), pf::Exception);
    EXPECT_FALSE(list.containsObject(*inner));
    // Standing twice, a graphic stays until its last place goes.
    list.insertObject(*a, 0);
    // The list goes from a, b, g, c, a to b, g, c, a, so a still has its place at the end.
    list.removeObjectAtIndex(0);
    EXPECT_TRUE(list.containsObject(*a));
    list.removeObject(*a);
    EXPECT_FALSE(list.containsObject(*a));
    list.removeObjectAtIndex(0);
    EXPECT_FALSE(list.containsObject(*b));
    EXPECT_TRUE(list.containsObject(*c));
    list.removeAllObjects();
    EXPECT_FALSE(list.containsObject(*c));
}

TEST_F(GraphicsListTest, TextIsReachedTopToBottomThenLeftToRight)
{
    canvas->setPageSize({500, 500});
    pf::Ref<StandInText> first = graphic<StandInText>(pf::makeRect(10, 50, 5, 5));
    EXPECT_EQ(list.firstGraphicWithText(), nullptr);
    list.addObject(*first);
    EXPECT_EQ(list.nextGraphicWithText(first.get()), nullptr);
    EXPECT_EQ(list.firstGraphicWithText(), first.get());
    // Further left than the other two but lower, at y 60 against 50, and added before second.
    // Neither x alone nor the stacking order would therefore give the expected sequence.
    pf::Ref<StandInText> third = graphic<StandInText>(pf::makeRect(5, 60, 5, 5));
    pf::Ref<StandInText> second = graphic<StandInText>(pf::makeRect(30, 50, 5, 5));
    list.addObject(*third);
    list.addObject(*second);
    // Each row gives both neighbours of one text. The ends wrap: after third comes first, and
    // before first comes third.
    struct Step {
        ZCGraphic* from;
        ZCGraphic* next;
        ZCGraphic* previous;
    } steps[] = {
        {first.get(), second.get(), third.get()},
        {second.get(), third.get(), first.get()},
        {third.get(), first.get(), second.get()},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(list.nextGraphicWithText(s.from), s.next);
        EXPECT_EQ(list.previousGraphicWithText(s.from), s.previous);
    }
    EXPECT_EQ(list.lastGraphicWithText(), third.get());
}

TEST_F(GraphicsListTest, TextOffThePageOrWithoutALabelIsNeverReached)
{
    canvas->setPageSize({20000, 20000});
    pf::Ref<StandInText> onPage = graphic<StandInText>(pf::makeRect(10, 10, 5, 5));
    pf::Ref<StandInText> offPage = graphic<StandInText>(pf::makeRect(-50, 10, 5, 5));
    pf::Ref<StandInText> unlabelled = graphic<StandInText>(pf::makeRect(20, 10, 5, 5));
    unlabelled->hasText = false;
    // Within the page height of 20000, yet a text at y 10001 is still expected to be passed over.
    pf::Ref<StandInText> low = graphic<StandInText>(pf::makeRect(10, 10001, 5, 5));
    for (auto* t : {onPage.get(), offPage.get(), unlabelled.get(), low.get()})
        list.addObject(*t);
    EXPECT_EQ(list.nextGraphicWithText(onPage.get()), nullptr);
    EXPECT_EQ(list.firstGraphicWithText(), onPage.get());
}

TEST_F(GraphicsListTest, CursorsWalkGroupsDepthFirst)
{
    pf::Ref<ZCGraphic> symbol = graphic(pf::ZeroRect);
    pf::Ref<StandInText> text = graphic<StandInText>(pf::ZeroRect);
    pf::Ref<ZCGraphic> line = graphic(pf::ZeroRect);
    pf::Ref<StandInGroup> inner = group({line});
    pf::Ref<StandInGroup> outer = group({text, inner});
    pf::Ref<ZCGraphic> vertex = graphic(pf::ZeroRect);
    std::vector<pf::Ref<ZCGraphic>> stack{symbol, outer, vertex};
    // In this mode a group isn't answered itself; its components take its place in the sequence.
    ZCGraphicCursor descend(stack, &ZCGraphic::classObject());
    EXPECT_EQ(walk(descend), (std::vector<ZCGraphic*>{symbol.get(), text.get(), line.get(), vertex.get()}));
    // Here each group comes just before its own components, so outer precedes text and inner
    // precedes line.
    ZCGraphicCursor answer(stack, &ZCGraphic::classObject(), {}, ZCGraphicCursor::Groups::AnswerThenDescend);
    EXPECT_EQ(walk(answer),
        (std::vector<ZCGraphic*>{
            symbol.get(), outer.get(), text.get(), inner.get(), line.get(), vertex.get()}));
    // The class filter must not stop the descent: text is found although the group around it isn't
    // a StandInText. Calling firstObject() after the end starts the walk again.
    ZCGraphicCursor texts(stack, &StandInText::classObject());
    EXPECT_EQ(texts.firstObject(), text.get());
    EXPECT_EQ(texts.nextObject(), nullptr);
    EXPECT_EQ(texts.firstObject(), text.get());

    ZCGraphicCursor empty({});
    EXPECT_EQ(empty.nextObject(), nullptr);

    pf::Ref<ZCGraphic> a = graphic(pf::ZeroRect), b = graphic(pf::ZeroRect), c = graphic(pf::ZeroRect);
    pf::Ref<ZCGraphic> d = graphic(pf::ZeroRect);
    // After c the cursor has to climb out of two groups at once to reach d.
    ZCGraphicCursor nested({group({group({a, b, c})}), d});
    EXPECT_EQ(walk(nested), (std::vector<ZCGraphic*>{a.get(), b.get(), c.get(), d.get()}));
}

TEST_F(GraphicsListTest, CursorsStepOverEmptyGroupsAndShrunkenLists)
{
    pf::Ref<ZCGraphic> a = graphic(pf::ZeroRect);
    pf::Ref<ZCGraphic> b = graphic(pf::ZeroRect);
    pf::Ref<StandInGroup> hollow = group({});
    // The empty group is answered like any other, and the walk goes on to b instead of ending
    // inside it.
    ZCGraphicCursor cursor({a, hollow, b}, nullptr, {}, ZCGraphicCursor::Groups::AnswerThenDescend);
    EXPECT_EQ(walk(cursor), (std::vector<ZCGraphic*>{a.get(), hollow.get(), b.get()}));

    pf::Ref<StandInGroup> shrinking = group({graphic(pf::ZeroRect), graphic(pf::ZeroRect)});
    ZCGraphicCursor changing({shrinking, a});
    ASSERT_NE(changing.nextObject(), nullptr);
    ASSERT_NE(changing.nextObject(), nullptr);
    // Both components have been answered and the group now has none, so the cursor's place there
    // lies beyond the end. It must leave the group and go on to a.
    shrinking->components.clear();
    EXPECT_EQ(changing.nextObject(), a.get());
    EXPECT_EQ(changing.nextObject(), nullptr);
}

} // namespace
