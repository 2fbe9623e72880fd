/*
 * Exercises what the views of the graph model share: visibility, names, user fields, navigators
 * and copying, along with the small text and cache types. Much of it is about copy dependence: a
 * copy of a view that answers 1 to isCopyDependent() is listed in the source's subject view,
 * leaves that list when deleted, and is discarded when the source goes. Two small test types stand
 * in for a view and a shared view and record what is done to them.
 */
#include "gr/GRView.h"

#include "gr/GRCache.h"
#include "gr/GRDigraph.h"
#include "gr/GRNavigator.h"
#include "gr/GRNode.h"
#include "gr/GRSubjectView.h"
#include "gr/GRText.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A view whose digraph answer to copy dependence the test chooses.
struct Element : GRView {
    explicit Element(bool copyDependent = false, std::vector<Element*>* discarded = nullptr)
        : copyDependent(copyDependent)
        , discarded(discarded)
    {
    }
    // Takes over the GRView part alone: a copy starts with copyDependent false and no discarded
    // list, so a test sets the list afterwards.
    Element(Element& other)
        : GRView(other)
    {
    }
    int isCopyDependent() override { return copyDependent; }
    // Notes the address and then deletes the element, so dependents have to be created with new
    // and the noted addresses are good for comparison alone.
    void discardDependentObject() override
    {
        if (discarded)
            discarded->push_back(this);
        delete this;
    }
    bool copyDependent = false;
    std::vector<Element*>* discarded = nullptr;
};

// Stands in for a shared view: records what it was copied from.
struct FakeShared : GRObject {
    void vCopy(GRObject* other) override { copiedFrom = other; }
    GRObject* copiedFrom = nullptr;
};

std::string nameOf(GRView& view)
{
    // An unset name is a null pointer, from which a std::string must not be built.
    const char* name = view.pNameText()->pString();
    return name ? name : "<none>";
}

TEST(GRView, ANewViewIsVisibleAndBare)
{
    GRView view;
    EXPECT_EQ(view.isVisible(), 1);
    EXPECT_EQ(view.visible(0), 0);
    EXPECT_EQ(view.isVisible(), 0);
    EXPECT_EQ(view.pDigraph(), nullptr);
    EXPECT_EQ(view.pParentBDigraph(), nullptr);
    EXPECT_EQ(view.pUserField(), nullptr);
    EXPECT_EQ(view.pSharedView<FakeShared>(), nullptr);
    EXPECT_EQ(view.newSharedView(&view), nullptr);
    // Asked before pFromNavigator(), which makes the navigator; from then on the query finds it.
    EXPECT_EQ(view.pQueryFromNavigator(), nullptr);
    EXPECT_EQ(view.pFromNavigator()->pView(), &view);
    EXPECT_EQ(view.pNavigator(), view.pQueryFromNavigator());
    EXPECT_EQ(view.pSubjectView()->pObject(), &view);
}

TEST(GRView, CopyingPrefixesTheNameAndSharesOutsideFields)
{
    int client = 0;
    int scratch = 0;
    GRView source;
    source.pNameText()->pString("A");
    source.pUserField(&client);
    source.pIUserField(&scratch);
    source.visible(0);
    GRView copy(source);
    EXPECT_EQ(nameOf(copy), "Copy Of A");
    // The user fields hold the same addresses as the source's; the objects behind them are not
    // copied.
    EXPECT_EQ(copy.pUserField(), &client);
    EXPECT_EQ(copy.pIUserField(), &scratch);
    EXPECT_EQ(copy.isVisible(), 0);
    GRView again;
    static_cast<GRObject&>(again).vCopy(&copy);
    // Copying a copy adds the prefix again, so it stands there twice.
    EXPECT_EQ(nameOf(again), "Copy Of Copy Of A");

    GRView unnamed;
    GRView unnamedCopy(unnamed);
    // An unset name stays unset instead of becoming a bare prefix.
    EXPECT_EQ(nameOf(unnamedCopy), "<none>");
    GRView& same = again;
    again = same;
    EXPECT_EQ(nameOf(again), "Copy Of Copy Of A");
}

// A view answers its digraph's copy dependence whether or not the digraph
// holds it; one that outlives its digraph names none and answers 0.
TEST(GRView, AnswersItsDigraphsCopyDependenceFromConstructionOn)
{
    auto digraph = std::make_unique<GRDigraph>(nullptr, 0);
    digraph->isCopyDependent(1);
    GRView bare(digraph.get());
    GRNode* held = digraph->addNode();
    // Once removed, the node belongs to the test but still names the digraph it came from.
    std::unique_ptr<GRNode> removed(digraph->removeNode(digraph->addNode()));
    for (GRView* view : {&bare, static_cast<GRView*>(held), static_cast<GRView*>(removed.get())})
        EXPECT_EQ(view->isCopyDependent(), 1);
    auto* copy = new GRNode(*removed);
    EXPECT_EQ(copy->pSubjectView()->pDependentOnObject(), removed.get());

    // held is deleted along with the digraph, so the loop below leaves it out.
    digraph.reset();
    for (GRView* view : {&bare, static_cast<GRView*>(removed.get())}) {
        EXPECT_EQ(view->pDigraph(), nullptr);
        EXPECT_EQ(view->isCopyDependent(), 0);
    }
}

TEST(GRView, CopyingCopiesTheSharedViewWhenBothHaveOne)
{
    GRView source;
    GRView target;
    auto* sourceShared = new FakeShared;
    auto* targetShared = new FakeShared;
    source.pSharedView(sourceShared);
    target.pSharedView(targetShared);
    // The target keeps its own shared object, which is told to copy from the source's. A target
    // without one does not get one.
    target = source;
    EXPECT_EQ(targetShared->copiedFrom, sourceShared);
    GRView plain;
    plain = source;
    EXPECT_EQ(plain.pSharedView<FakeShared>(), nullptr);
}

TEST(GRSubjectView, CopiesOfACopyDependentViewBecomeItsDependents)
{
    Element source(true);
    auto* first = new Element(source);
    auto* second = new Element(source);
    GRDList* dependents = source.pSubjectView()->pDependentObjectDList();
    ASSERT_EQ(dependents->itemsInDList(), 2);
    EXPECT_EQ(dependents->pLastDListOb()->pObject(), second);
    EXPECT_EQ(second->pSubjectView()->pDependentOnObject(), &source);

    // Deleting a dependent takes it off the source's list; left there, it would be discarded a
    // second time when the source is destroyed.
    delete first;
    EXPECT_EQ(dependents->itemsInDList(), 1);
    EXPECT_EQ(dependents->pFirstDListOb()->pObject(), second);
    delete second;
    EXPECT_EQ(dependents->itemsInDList(), 0);

    Element independent(false);
    Element copy(independent);
    EXPECT_EQ(independent.pSubjectView()->pDependentObjectDList()->itemsInDList(), 0);
    EXPECT_EQ(copy.pSubjectView()->pDependentOnObject(), nullptr);
}

TEST(GRSubjectView, DestroyingTheSourceDiscardsEveryDependentOnce)
{
    std::vector<Element*> discarded;
    auto* source = new Element(true);
    std::vector<Element*> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(new Element(*source));
        copies.back()->discarded = &discarded;
    }
    // A second listing would have copies[1] discarded, and so deleted, twice.
    source->pSubjectView()->attachViewToSubject(copies[1]); // already listed: no second listing
    delete source;
    // The elements are deleted by now, so the two lists are compared as addresses. The order
    // counts too: the oldest copy is discarded first.
    EXPECT_EQ(discarded, copies);
}

TEST(GRSubjectView, AttachAndDetachByHand)
{
    GRView subject;
    GRView other;
    GRSubjectView* view = subject.pSubjectView();
    view->attachViewToSubject(nullptr);
    view->attachViewToSubject(&other);
    EXPECT_EQ(other.pSubjectView()->pDependentOnObject(), &subject);
    view->detachViewFromSubject(&subject); // not a dependent: nothing
    EXPECT_EQ(view->pDependentObjectDList()->itemsInDList(), 1);
    view->detachViewFromSubject(&other);
    EXPECT_EQ(view->pDependentObjectDList()->itemsInDList(), 0);
    EXPECT_EQ(other.pSubjectView()->pDependentOnObject(), nullptr);
}

TEST(GRText, SetPrependAndAppend)
{
    GRText text;
    EXPECT_EQ(text.pString(), nullptr);
    EXPECT_STREQ(text.append("tail"), "tail");
    EXPECT_STREQ(text.prepend(nullptr), "tail");
    EXPECT_STREQ(text.prepend("head "), "head tail");
    EXPECT_STREQ(text.append("!"), "head tail!");
    // Setting null clears the text, so the prepend below starts from nothing.
    EXPECT_EQ(text.pString(nullptr), nullptr);
    EXPECT_STREQ(text.prepend("x"), "x");
}

TEST(GRText, SettingFromItsOwnStringIsHarmless)
{
    GRText text;
    text.pString("same");
    // The argument points at the text's own string, so its characters have to be read before that
    // storage is released or overwritten.
    EXPECT_STREQ(text.pString(text.pString()), "same");
    EXPECT_STREQ(text.append(text.pString()), "samesame");
    EXPECT_STREQ(text.prepend(text.pString()), "samesamesamesame");
    GRText& same = text;
    text = same;
    EXPECT_STREQ(text.pString(), "samesamesamesame");
    GRText copy(text);
    EXPECT_NE(copy.pString(), text.pString());
    EXPECT_STREQ(copy.pString(), text.pString());
}

TEST(GRCache, StoringAValueLeavesTheFlag)
{
    GRICache crossings(7);
    EXPECT_EQ(crossings.upToDate(), 0);
    crossings.upToDate(1);
    EXPECT_EQ(crossings.variable(9), 9);
    EXPECT_EQ(crossings.upToDate(), 1);
    GRICache copy(crossings);
    EXPECT_EQ(copy.variable(), 9);
    EXPECT_EQ(copy.upToDate(), 1);
    GRFCache factor;
    // Copying from null leaves the cache as it was.
    static_cast<GRObject&>(factor).vCopy(nullptr);
    EXPECT_EQ(factor.variable(), 0.0);
    GRLCache length(5);
    GRLCache other;
    static_cast<GRObject&>(other).vCopy(&length);
    EXPECT_EQ(other.variable(), 5);
}

} // namespace

namespace {

TEST(GRView, ACopyIntoADependentMovesItToItsLatestSource)
{
    GRDigraph digraph(nullptr, 0);
    digraph.isCopyDependent(1);
    GRNode* first = digraph.addNode();
    GRNode* second = digraph.addNode();
    GRNode* copy = digraph.addNode();
    EXPECT_EQ(copy->isCopyDependent(), 1);
    // The second copy moves the dependent from first to second. Discarding first therefore leaves
    // two nodes, while discarding second takes copy with it and leaves none.
    copy->vCopy(first);
    copy->vCopy(second);
    EXPECT_EQ(copy->pSubjectView()->pDependentOnObject(), second);
    EXPECT_EQ(first->pSubjectView()->pDependentObjectDList()->itemsInDList(), 0);

    digraph.discardNode(first);
    EXPECT_EQ(digraph.numberOfNodes(), 2);
    digraph.discardNode(second);
    EXPECT_EQ(digraph.numberOfNodes(), 0);
    EXPECT_EQ(GRView().isCopyDependent(), 0);
}

} // namespace
