#include "gr/GRABOwDList.h"

#include "GRExpertChoices.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

GRABOwDList::GRABOwDList(GRDigraph* digraph)
    : GRABOwEarDecomp(digraph)
{
}

GRABOwDList::GRABOwDList(const GRABOwDList& other)
    : GRABOwEarDecomp(nullptr)
{
    GRABOwDListmemberCopy(other);
}

GRABOwDList& GRABOwDList::operator=(const GRABOwDList& other)
{
    GRABOwDListmemberCopy(other);
    return *this;
}

void GRABOwDList::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRABOwDList*>(other);
}

void GRABOwDList::GRABOwDListmemberCopy(const GRABOwDList& other)
{
    if (&other != this)
        GRABOwEarDecomp::operator=(other);
}

GRBinTreeOb* GRABOwDList::pBinTreeOb(GRNode* node) const
{
    return static_cast<GRBinTreeOb*>(node->pIUserField());
}

GRBinTreeOb* GRABOwDList::pBinTreeOb(GRNode* node, GRBinTreeOb* cell)
{
    node->pIUserField(cell);
    return cell;
}

GRBinTreeOb* GRABOwDList::order(GRNode* node, GRBinTreeOb* after)
{
    return pBinTreeOb(node, aboBinTree_.addIntoBinTreeAfter(after, node));
}

GRNode* GRABOwDList::pSmallerNode(GRNode* a, GRNode* b)
{
    GRBinTreeOb* cellA = pBinTreeOb(a);
    GRBinTreeOb* cellB = pBinTreeOb(b);
    if (!cellA || !cellB)
        return nullptr;
    int comparison = aboBinTree_.compare(cellA, cellB);
    if (comparison < 0)
        return a;
    if (comparison > 0)
        return b;
    return nullptr;
}

void GRABOwDList::reverseEdgesOfEar(GRDList*)
{
}

void GRABOwDList::postEarOrientation(GRDList* ear)
{
    auto* first = static_cast<GRNode*>(ear->pFirstDListOb()->pObject());
    auto* last = static_cast<GRNode*>(ear->pLastDListOb()->pObject());
    if (!pBinTreeOb(first) || !pBinTreeOb(last)) {
        for (GRNode* node : GRDListObjects<GRNode>(*ear)) {
            if (!pBinTreeOb(node))
                order(node, static_cast<GRBinTreeOb*>(aboBinTree_.pLastDListOb()));
        }
        return;
    }
    if (ear->itemsInDList() <= 2)
        return;
    long between = 0;
    if (expertMergeEarType(pDigraph()) != 0)
        between = numberBetweenInDList(&aboBinTree_, pBinTreeOb(first), pBinTreeOb(last));
    mergeIntoABOBinTree(ear, pBinTreeOb(first), between);
}

long GRABOwDList::numberBetweenInDList(GRDList*, GRDListOb* from, GRDListOb* to)
{
    if (!from || from == to)
        return 0;
    long count = 0;
    for (GRDListOb* cell = from->pNextDListOb(); cell && cell != to; cell = cell->pNextDListOb())
        ++count;
    return count;
}

void GRABOwDList::mergeIntoABOBinTree(GRDList* ear, GRBinTreeOb* after, long between)
{
    delete ear->removeFromDList(ear->pFirstDListOb());
    delete ear->removeFromDList(ear->pLastDListOb());
    const long inner = ear->itemsInDList();
    if (between == 0 || expertMergeEarType(pDigraph()) == 0) {
        for (GRNode* node : GRDListObjects<GRNode>(*ear))
            after = order(node, after);
        return;
    }
    // Spread the inner nodes evenly over the cells between the ends.
    const long step = between > inner ? (between + 1) / inner : (between < inner ? between / (inner + 1) : 1);
    long position = 1;
    long index = 1;
    for (GRNode* node : GRDListObjects<GRNode>(*ear)) {
        while (step * index > position) {
            after = static_cast<GRBinTreeOb*>(after->pNextDListOb());
            ++position;
        }
        after = order(node, after);
        ++index;
    }
}

void GRABOwDList::processEdgesNotInEar()
{
    GRDigraph* digraph = pDigraph();
    digraph->reverseEdgesWithNodeDList(&aboBinTree_, digraph->pEdgeDList());
    for (GRNode* node : GRDListObjects<GRNode>(aboBinTree_))
        node->pIUserField(nullptr);
}
