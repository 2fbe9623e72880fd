/*
 * Takes a failed read back by remembering where the node and edge lists ended and what names and
 * settings were before they changed. The constructor sets the marks, each "before" method has to
 * be called ahead of the change it covers, and rollback undoes the lot.
 */
#include "GRModelFileJournal.h"

#include "GRModelFileSupport.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/files/GRPSControl.h"
#include "gr/framework/GRStyleDigraph.h"

using namespace grfiles;

GRModelFile::Journal::Journal(GRModelFile& file)
    : digraph_(file.pDigraph())
    , layoutStyle_(digraph_->layoutStyle())
    , marks_(marksOf(digraph_))
{
}

// Defined here because the header only declares GRPSControl, and unique_ptr needs the full type to
// delete it.
GRModelFile::Journal::~Journal() = default;

GRModelFile::Journal::Marks GRModelFile::Journal::marksOf(GRDigraph* digraph)
{
    return {digraph->pNodeDList()->pLastDListOb(), digraph->pEdgeDList()->pLastDListOb()};
}

void GRModelFile::Journal::beforeRename(GRView* view)
{
    const char* name = view->pNameText()->pString();
    names_.emplace_back(view, name ? std::optional<std::string>(name) : std::nullopt);
}

void GRModelFile::Journal::beforePostScript()
{
    // Only the first call copies; a later one would save settings the read has already changed.
    if (!postScript_)
        postScript_ = std::make_unique<GRPSControl>(*digraph_->pPSControl());
}

void GRModelFile::Journal::beforeStyle(int style)
{
    if (style < 0 || style >= GR_STYLE_COUNT || styleNoted_[style])
        return;
    styleNoted_[style] = true;
    if (!styles_)
        styles_.reset(digraph_->newDigraph());
    GRStyleDigraph* keep = styleDigraphOf(styles_.get(), style);
    if (keep)
        keep->copyAttributes(styleDigraphOf(digraph_, style));
}

void GRModelFile::Journal::beforeFold()
{
    if (foldNoted_)
        return;
    foldNoted_ = true;
    GRDigraph* fold = digraph_->pQueryFoldDigraph();
    foldExisted_ = fold != nullptr;
    if (fold)
        foldMarks_ = marksOf(fold);
}

void GRModelFile::Journal::discardAfter(GRDigraph* digraph, const Marks& marks)
{
    // Relies on new cells being appended: with C marked in A, B, C, D, E, only D and E go. A null
    // mark means the list was empty, so everything goes. Edges go before the nodes they join.
    GRDListOb* cell
        = marks.lastEdge ? marks.lastEdge->pNextDListOb() : digraph->pEdgeDList()->pFirstDListOb();
    while (cell) {
        GRDListOb* next = cell->pNextDListOb();
        digraph->discardEdge(static_cast<GREdge*>(cell->pObject()));
        cell = next;
    }
    cell = marks.lastNode ? marks.lastNode->pNextDListOb() : digraph->pNodeDList()->pFirstDListOb();
    while (cell) {
        GRDListOb* next = cell->pNextDListOb();
        digraph->discardNode(static_cast<GRNode*>(cell->pObject()));
        cell = next;
    }
}

void GRModelFile::Journal::rollback()
{
    // Names come first, while the renamed views still exist. Going backwards gives a view renamed
    // twice its oldest name: records A, then A1, are applied as A1, then A.
    for (auto record = names_.rbegin(); record != names_.rend(); ++record)
        record->first->pNameText()->pString(record->second ? record->second->c_str() : nullptr);
    names_.clear();
    discardAfter(digraph_, marks_);
    if (foldNoted_) {
        if (GRDigraph* fold = digraph_->pQueryFoldDigraph()) {
            if (foldExisted_)
                discardAfter(fold, foldMarks_);
            else
                fold->emptyTopology();
        }
    }
    if (postScript_)
        *digraph_->pPSControl() = *postScript_;
    for (int style = 0; style < GR_STYLE_COUNT; ++style) {
        if (!styleNoted_[style])
            continue;
        if (GRStyleDigraph* view = styleDigraphOf(digraph_, style))
            view->copyAttributes(styleDigraphOf(styles_.get(), style));
    }
    digraph_->layoutStyle(layoutStyle_);
}
