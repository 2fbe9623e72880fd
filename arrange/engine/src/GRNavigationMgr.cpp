/*
 * Keeps a set of digraphs and the relationships between them, using three helper digraphs made on
 * first use. In the navigation digraph a node stands for a view or a digraph and an edge for one
 * relationship. The recalculation digraph has a node for each managed digraph and mirrors those
 * edges at digraph level, so that the recalculating, collapsing and expanding traversals can run
 * over it. The inter digraph holds edges whose ends lie in two different managed digraphs. A
 * digraph has to be inserted before its relationships are added, because insertion makes the
 * recalculation node that the mirrored edge needs.
 */
#include "gr/GRNavigationMgr.h"

#include "gr/GRCollapseDFS.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNavigator.h"
#include "gr/GRNode.h"
#include "gr/GRRecalcDFS.h"
#include "gr/GRSubjectView.h"
#include "gr/GRTailor.h"

#include <utility>
#include <vector>

namespace {

GRNode* navigationNodeOf(GRNavigator* navigator)
{
    return navigator ? navigator->getpNavigationNode() : nullptr;
}

// One digraph that needs it is enough; an empty list answers false.
bool someNeedRecalculation(GRDList* digraphs)
{
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*digraphs)) {
        if (digraph->needsRecalculation())
            return true;
    }
    return false;
}

} // namespace

GRNavigationMgr::GRNavigationMgr() = default;

GR_COPY_DEFINE_FROM(GRNavigationMgr, GRNavigationMgr&, GRObject());

GRNavigationMgr::~GRNavigationMgr()
{
    emptyNavigationMgr();
}

GRSubjectView* GRNavigationMgr::pSubjectView()
{
    if (!subjectView_)
        subjectView_ = new GRSubjectView(this);
    return subjectView_;
}

int GRNavigationMgr::isCopyDependent()
{
    return isCopyDependent_;
}

void GRNavigationMgr::emptyNavigationMgr()
{
    deleteNavigationFile();
    // The inter digraph is emptied first, while the nodes its edges join still exist; the object
    // itself is deleted after the managed digraphs.
    if (inter_)
        inter_->emptyTopology();
    // Every managed digraph goes below; none keeps another in its drawing.
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(digraphs_))
        digraph->pDrawDigraphDList()->deleteAllFromDList();
    // The exchange clears the field before the destructor runs. Anything that calls
    // discardNavigationRelationship from then on finds no navigation digraph and returns without
    // touching it.
    delete std::exchange(navigation_, nullptr);
    discardDigraphs();
    delete std::exchange(inter_, nullptr);
    // The field stays set while the subject view goes: leaving the object
    // this manager depends on reaches it through the manager.
    delete subjectView_;
    subjectView_ = nullptr;
}

void GRNavigationMgr::discardDigraphs()
{
    delete std::exchange(recalculation_, nullptr);
    // Reads the first cell anew each time, since the loop deletes cells. A digraph is unlisted and
    // loses its manager before it is deleted, so its navigator finds no manager to call back while
    // it is being destroyed.
    while (GRDListOb* cell = digraphs_.pFirstDListOb()) {
        auto* digraph = static_cast<GRDigraph*>(cell->pObject());
        delete digraphs_.removeFromDList(cell);
        digraph->pNavigationMgr(nullptr);
        delete digraph;
    }
}

// ---- Digraphs ----

GRDigraph* GRNavigationMgr::newDigraph()
{
    return new GRDigraph(nullptr, 0);
}

GRDigraph* GRNavigationMgr::newServiceDigraph()
{
    GRDigraph* digraph = newDigraph();
    // The navigation and recalculation digraphs only hold bookkeeping, so their tailor is told not
    // to generate drawing lists.
    if (GRTailor* tailor = digraph->pTailor())
        tailor->generateDrawingLists(0);
    return digraph;
}

GRDigraph* GRNavigationMgr::pRecalculationDigraph()
{
    if (!recalculation_)
        recalculation_ = newServiceDigraph();
    return recalculation_;
}

GRDigraph* GRNavigationMgr::pNavigationDigraph()
{
    if (!navigation_)
        navigation_ = newServiceDigraph();
    return navigation_;
}

GRDigraph* GRNavigationMgr::pInterDigraph()
{
    if (!inter_)
        inter_ = newDigraph();
    return inter_;
}

GRDigraph* GRNavigationMgr::addDigraph()
{
    return insertDigraph(newDigraph());
}

// Takes ownership of the digraph. Null, a helper digraph or a digraph of another manager is
// refused with null; one that is already listed is returned as it is, without a second
// recalculation node.
GRDigraph* GRNavigationMgr::insertDigraph(GRDigraph* digraph)
{
    if (!digraph || digraph == navigation_ || digraph == recalculation_ || digraph == inter_)
        return nullptr;
    // Two owners would delete it twice.
    if (digraph->pNavigationMgr() && digraph->pNavigationMgr() != this)
        return nullptr;
    if (digraphs_.searchDList(digraph))
        return digraph;
    digraphs_.addIntoDList(digraphs_.pLastDListOb(), digraph);
    // Without this node addToRecalculationDigraph would silently skip the relationships of the
    // digraph.
    if (GRNode* node = pRecalculationDigraph()->addNode())
        node->pRepresentedDigraph(digraph);
    digraph->pNavigationMgr(this);
    return digraph;
}

// Hands the digraph back to the caller, who then owns it; null means it was not managed here and
// nothing changed.
GRDigraph* GRNavigationMgr::removeDigraph(GRDigraph* digraph)
{
    GRDListOb* cell = digraph ? digraphs_.searchDList(digraph) : nullptr;
    if (!cell)
        return nullptr;
    if (GRNode* node = pFindRecalculationNode(recalculation_, digraph)) {
        // Goes before the node and the manager pointer are dropped: discarding a relationship
        // looks up the manager through the digraph and the mirrored edge through its recalculation
        // node.
        digraph->discardNavigationInformation();
        node->pRepresentedDigraph(nullptr);
        recalculation_->discardNode(node);
    }
    // Edges to the digraph's nodes would lose an end when the caller deletes it.
    if (inter_) {
        for (GREdge* edge : GRDListObjects<GREdge>(*inter_->pEdgeDList())) {
            GRNode* from = edge->pFromNode();
            GRNode* to = edge->pToNode();
            if ((from && from->pDigraph() == digraph) || (to && to->pDigraph() == digraph))
                inter_->discardEdge(edge);
        }
    }
    delete digraphs_.removeFromDList(cell);
    digraph->pNavigationMgr(nullptr);
    return digraph;
}

void GRNavigationMgr::discardDigraph(GRDigraph* digraph)
{
    // An unmanaged digraph gives null here, so it is not deleted.
    delete removeDigraph(digraph);
}

GRDigraph* GRNavigationMgr::pFindFromView(GRView* view)
{
    // Membership is tested on the live digraph, so a view that has left its digraph is not found.
    GRDigraph* digraph = view ? view->pLiveDigraph() : nullptr;
    return digraph && digraphs_.searchDList(digraph) ? digraph : nullptr;
}

GRDigraph* GRNavigationMgr::pFindToDigraph(GRDigraph* digraph)
{
    return digraph && digraphs_.searchDList(digraph) ? digraph : nullptr;
}

int GRNavigationMgr::hasNavigationInformationToDiscard(GRDigraph* digraph) const
{
    // Answers 0 for the two service digraphs and 1 for other digraphs, the inter digraph included.
    return digraph != recalculation_ && digraph != navigation_;
}

// ---- Relationships ----

GRNavigationMgr* GRNavigationMgr::addNavigationRelationship(GRView* view, GRDigraph* digraph)
{
    if (!pFindFromView(view) || !pFindToDigraph(digraph))
        return nullptr;
    return addNavigationRelationshipNoSearch(view, digraph);
}

// Leaves out the check that both ends are managed here, which the caller must have made. Null
// ends, a view inside the target digraph and a repeated relationship are still refused with null.
GRNavigationMgr* GRNavigationMgr::addNavigationRelationshipNoSearch(GRView* view, GRDigraph* digraph)
{
    if (!view || !digraph || view->pDigraph() == digraph)
        return nullptr;
    GRDigraph* navigation = pNavigationDigraph();
    GRNode* from = navigationNodeOf(view->pFromNavigator());
    // A view or digraph has one navigation node for all its relationships. If view v navigates to
    // X and Y, v's node has two out edges.
    if (!from) {
        from = navigation->addNode();
        from->addNavigationAssociation(view);
    }
    GRNode* to = navigationNodeOf(digraph->pToNavigator());
    if (!to) {
        to = navigation->addNode();
        to->addNavigationAssociation(digraph);
    }
    // The edge can exist only if both nodes did before this call, so returning here leaves no new
    // node behind.
    if (navigation->edgeExists(from, to))
        return nullptr;
    GREdge* edge = navigation->addEdge(from, to);
    addToRecalculationDigraph(pRecalculationDigraph(), edge);
    return this;
}

// Returns null when there was no such relationship. The collapse mark sits on the navigation edge,
// so a view that shows the digraph collapsed is expanded before that edge is discarded.
GRNavigationMgr* GRNavigationMgr::discardNavigationRelationship(GRView* view, GRDigraph* digraph)
{
    GRNode* from = view ? navigationNodeOf(view->pQueryFromNavigator()) : nullptr;
    GRNode* to = digraph ? navigationNodeOf(digraph->pQueryToNavigator()) : nullptr;
    if (!from || !to || !navigation_)
        return nullptr;
    // Only nodes collapse, so the view is a node when the digraph is collapsed into it.
    if (static_cast<GRView*>(digraph->pCollapsedIntoNode()) == view)
        static_cast<GRNode*>(view)->expand(1);
    GRNavigationMgr* answer = nullptr;
    if (GREdge* edge = navigation_->pExistingEdge(from, to)) {
        // The mirrored edge is found through the ends of the navigation edge, so it has to go
        // first.
        if (recalculation_)
            discardFromRecalculationDigraph(recalculation_, edge);
        navigation_->discardEdge(edge);
        answer = this;
    }
    // A navigation node lasts only while it has edges. The navigator is cleared before the node is
    // discarded, or it would keep pointing at a deleted node; the to end is treated the same way.
    if (from->isDisconnected()) {
        view->pQueryFromNavigator()->setpNavigationNode(nullptr);
        navigation_->discardNode(from);
    }
    if (to->isDisconnected()) {
        digraph->pQueryToNavigator()->setpNavigationNode(nullptr);
        navigation_->discardNode(to);
    }
    return answer;
}

// Repeats a relationship of the source manager between the copies of its two ends. Returns null if
// either end has no copy.
GRNavigationMgr* GRNavigationMgr::addNavigationRelationship(GRNavigationMgr* source, GREdge* navigationEdge)
{
    if (!source || !navigationEdge)
        return nullptr;
    auto* view = static_cast<GRView*>(navigationEdge->pFromNode()->pParentObject());
    auto* digraph = static_cast<GRDigraph*>(navigationEdge->pToNode()->pParentObject());
    if (!view || !digraph)
        return nullptr;
    GRObject* viewCopy = nullptr;
    GRObject* digraphCopy = nullptr;
    // A dependent copy is taken from the first entry in the original's list of dependent objects;
    // otherwise the internal user field holds the copy, which is valid only during the member
    // copy.
    if (source->isCopyDependent()) {
        GRDListOb* first = view->pSubjectView()->pDependentObjectDList()->pFirstDListOb();
        viewCopy = first ? first->pObject() : nullptr;
        first = digraph->pSubjectView()->pDependentObjectDList()->pFirstDListOb();
        digraphCopy = first ? first->pObject() : nullptr;
    } else {
        viewCopy = static_cast<GRObject*>(view->pIUserField());
        digraphCopy = static_cast<GRObject*>(digraph->pIUserField());
    }
    if (!viewCopy || !digraphCopy)
        return nullptr;
    return addNavigationRelationship(static_cast<GRView*>(viewCopy), static_cast<GRDigraph*>(digraphCopy));
}

// ---- The recalculation digraph ----

GRNode* GRNavigationMgr::pFindRecalculationNode(GRDigraph* recalculation, GRDigraph* digraph)
{
    if (!recalculation || !digraph)
        return nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(*recalculation->pNodeDList())) {
        if (node->pRepresentedDigraph() == digraph)
            return node;
    }
    return nullptr;
}

// The from end stands for a view, so the node sought is that of the digraph the view lives in. For
// a view in A that navigates to B, this gives A's node and pToRecalculationNode gives B's.
GRNode* GRNavigationMgr::pFromRecalculationNode(GRDigraph* recalculation, GREdge* navigationEdge)
{
    GRObject* object = navigationEdge ? navigationEdge->pFromNode()->pParentObject() : nullptr;
    // A view that left its digraph has no recalculation edge.
    GRDigraph* digraph = object ? static_cast<GRView*>(object)->pLiveDigraph() : nullptr;
    return digraph ? pFindRecalculationNode(recalculation, digraph) : nullptr;
}

GRNode* GRNavigationMgr::pToRecalculationNode(GRDigraph* recalculation, GREdge* navigationEdge)
{
    GRObject* object = navigationEdge ? navigationEdge->pToNode()->pParentObject() : nullptr;
    return object ? pFindRecalculationNode(recalculation, static_cast<GRDigraph*>(object)) : nullptr;
}

// Adds one edge for each relationship without looking for an existing one: two views in A that
// both navigate to B ask for two edges from A to B.
void GRNavigationMgr::addToRecalculationDigraph(GRDigraph* recalculation, GREdge* navigationEdge)
{
    GRNode* from = pFromRecalculationNode(recalculation, navigationEdge);
    GRNode* to = pToRecalculationNode(recalculation, navigationEdge);
    if (from && to)
        recalculation->addEdge(from, to);
}

void GRNavigationMgr::discardFromRecalculationDigraph(GRDigraph* recalculation, GREdge* navigationEdge)
{
    GRNode* from = pFromRecalculationNode(recalculation, navigationEdge);
    GRNode* to = pToRecalculationNode(recalculation, navigationEdge);
    if (!from || !to)
        return;
    // Takes out a single edge, so that other relationships between the same two digraphs keep
    // theirs.
    if (GREdge* edge = recalculation->pExistingEdge(from, to))
        recalculation->discardEdge(edge);
}

// ---- Edges between digraphs ----

GREdge* GRNavigationMgr::addEdge(GRNode* from, GRNode* to)
{
    GRDigraph* fromDigraph = from ? from->pLiveDigraph() : nullptr;
    GRDigraph* toDigraph = to ? to->pLiveDigraph() : nullptr;
    // Both ends must be live nodes of managed digraphs; null nodes fail here too.
    if (!pFindToDigraph(fromDigraph) || !pFindToDigraph(toDigraph))
        return nullptr;
    if (fromDigraph == toDigraph)
        return fromDigraph->addEdge(from, to);
    // Neither digraph holds both nodes, so the edge is kept in the inter digraph, where
    // removeDigraph looks for it.
    GREdge* edge = pInterDigraph()->addEdge(from, to);
    if (edge) {
        edge->connect(from, to, 3);
        edge->disconnect(3, 1);
    }
    return edge;
}

// ---- Recalculation, collapsing and expanding ----

int GRNavigationMgr::recalculateAll()
{
    // Without a recalculation digraph, or when no managed digraph needs the work, the traversal is
    // not started.
    if (!recalculation_ || !someNeedRecalculation(&digraphs_))
        return GR_LAYOUT_UNCHANGED;
    GRRecalcDFS(recalculation_).depthFirstSearch();
    return GR_LAYOUT_DONE;
}

int GRNavigationMgr::recalculateGraphs(GRDList* digraphs)
{
    // Only the listed digraphs are asked; others that need recalculation do not start the
    // traversal.
    if (!digraphs || !recalculation_ || !someNeedRecalculation(digraphs))
        return GR_LAYOUT_UNCHANGED;
    GRListRecalcDFS(recalculation_, digraphs).depthFirstSearch();
    return GR_LAYOUT_DONE;
}

void GRNavigationMgr::collapseAll()
{
    if (recalculation_)
        GRCollapseDFS(recalculation_).depthFirstSearch();
}

void GRNavigationMgr::expandAll()
{
    if (recalculation_)
        GRExpandDFS(recalculation_).depthFirstSearch();
}

int GRNavigationMgr::peekModelFile(const char*)
{
    return 0;
}

// ---- Copying ----

void GRNavigationMgr::GRNavigationMgrmemberCopy(GRNavigationMgr& other)
{
    // Copying onto itself would append to the digraph list while walking it.
    if (&other == this)
        return;
    userField_ = other.userField_;
    topDown_ = other.topDown_;
    layoutOnCollapse_ = other.layoutOnCollapse_;
    restoreNodeSizes_ = other.restoreNodeSizes_;
    isCopyDependent_ = other.isCopyDependent_;
    pSubjectView()->vCopy(other.pSubjectView());

    // Each copy keeps the map from the source's views to their copies in the
    // internal user fields until the relationships are copied; both digraphs
    // get their switch back afterwards.
    struct Made {
        GRDigraph* source;
        GRDigraph* copy;
        int sourceSwitch;
    };
    std::vector<Made> made;
    for (GRDigraph* source : GRDListObjects<GRDigraph>(other.digraphs_)) {
        GRDigraph* copy = addDigraph();
        // The switch is saved before it is turned off, and it is off on both sides before the copy
        // runs, as the map must outlast that call.
        made.push_back({source, copy, source->nullInternalUserFieldsPostMemberCopy()});
        source->nullInternalUserFieldsPostMemberCopy(0);
        copy->nullInternalUserFieldsPostMemberCopy(0);
        copy->vCopy(source);
        // Completes the map for the digraph itself: an edge that leads to the source is later
        // resolved to this copy.
        source->pIUserField(copy);
    }
    // Waits until every digraph is copied, since an edge may join any two of them.
    if (other.navigation_) {
        for (GREdge* edge : GRDListObjects<GREdge>(*other.navigation_->pEdgeDList()))
            addNavigationRelationship(&other, edge);
    }
    // Has to run before the loop below clears the map.
    if (other.recalculation_)
        GRDepCollapseDFS(other.recalculation_).depthFirstSearch();

    for (GRDList* digraphs : {&digraphs_, &other.digraphs_}) {
        for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*digraphs)) {
            digraph->nullInternalUserFields();
            digraph->pIUserField(nullptr);
        }
    }
    // A source that had 0 goes back to 0, while its copy gets 1 in either case.
    for (const Made& pair : made) {
        pair.source->nullInternalUserFieldsPostMemberCopy(pair.sourceSwitch);
        pair.copy->nullInternalUserFieldsPostMemberCopy(1);
    }
}
