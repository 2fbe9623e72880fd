/*
 * Lets graph algorithms read single expert settings without checking whether an expert exists.
 * Each function hands choice its own default and a small reader, which runs only when there is an
 * expert.
 */
#include "GRExpertChoices.h"

#include "gr/GRDigraph.h"
#include "gr/GRExpert.h"

namespace {

// A digraph without an installed style has no expert: the defaults hold.
template <class Read> int choice(GRDigraph* digraph, int fallback, Read read)
{
    // A null digraph is allowed too: expertStChoice then gives 4 and expertAboType 0.
    GRExpert* expert = digraph ? digraph->pExpert() : nullptr;
    return expert ? read(expert) : fallback;
}

} // namespace

int expertStChoice(GRDigraph* digraph)
{
    return choice(digraph, 4, [](GRExpert* e) { return e->stChoice(); });
}

int expertBlockTChoice(GRDigraph* digraph)
{
    return choice(digraph, 1, [](GRExpert* e) { return e->blockTChoice(); });
}

int expertEarDecompType(GRDigraph* digraph)
{
    return choice(digraph, 1, [](GRExpert* e) { return e->earDecompType(); });
}

int expertAboType(GRDigraph* digraph)
{
    return choice(digraph, 0, [](GRExpert* e) { return e->aboType(); });
}

int expertMergeEarType(GRDigraph* digraph)
{
    return choice(digraph, 1, [](GRExpert* e) { return e->mergeEarType(); });
}

int expertStOrderType(GRDigraph* digraph)
{
    return choice(digraph, 0, [](GRExpert* e) { return e->stOrderType(); });
}
