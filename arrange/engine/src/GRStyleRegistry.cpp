/*
 * Maps a style number from 0 to 3 to the factories that build its views for digraphs, nodes, edges
 * and path digraphs. The table is filled by the four installers the first time it is needed, and
 * GRSetStyleFactories() can replace an entry afterwards. The newStyle functions use the style's
 * own factory if it has one and a plain base view otherwise; a number out of range gives null.
 */
#include "gr/GRStyleRegistry.h"

#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/framework/GRStylePathDigraph.h"

#include <array>

extern "C" {
void GRInstallHierarchicalStyle();
void GRInstallCircularStyle();
void GRInstallSymmetricStyle();
void GRInstallOrthogonalStyle();
}

namespace {

constexpr int styleCount = 4;

std::array<GRStyleFactories, styleCount>& factoryTable()
{
    static std::array<GRStyleFactories, styleCount> table{};
    // The four styles are installed on the registry's first use, by one call
    // each: nothing depends on static initialisers, which a static link may
    // leave out, and naming the installers links the styles in.
    static bool installing = false;
    if (!installing) {
        // The flag is set before the calls because an installer that uses GRSetStyleFactories()
        // enters this function again; it then gets the table at once instead of starting the
        // installers anew without end.
        installing = true;
        GRInstallHierarchicalStyle();
        GRInstallCircularStyle();
        GRInstallSymmetricStyle();
        GRInstallOrthogonalStyle();
    }
    return table;
}

const GRStyleFactories* factoriesOf(int style)
{
    return IsLayoutStyleInstalled(style) ? &factoryTable()[static_cast<std::size_t>(style)] : nullptr;
}

} // namespace

GRStyleFactories GRSetStyleFactories(int style, const GRStyleFactories& factories)
{
    if (!IsLayoutStyleInstalled(style))
        return {};
    GRStyleFactories& slot = factoryTable()[static_cast<std::size_t>(style)];
    // The old factories are saved before the slot is overwritten, so a caller can pass them back
    // in to undo the change.
    const GRStyleFactories previous = slot;
    slot = factories;
    return previous;
}

extern "C" {

int IsLayoutStyleInstalled(int style)
{
    // This checks the range only and does not touch the table, so it can be called even while the
    // installers run.
    return style >= 0 && style < styleCount;
}

GRStyleDigraph* newStyleDigraph(GRSharedView* shared, int style)
{
    const GRStyleFactories* factories = factoriesOf(style);
    if (!factories)
        return nullptr;
    // A style may leave a factory empty: with newDigraph null it gets a plain GRStyleDigraph.
    return factories->newDigraph ? factories->newDigraph(shared) : new GRStyleDigraph(shared);
}

GRStyleNode* newStyleNode(GRSharedView* shared, int style)
{
    const GRStyleFactories* factories = factoriesOf(style);
    if (!factories)
        return nullptr;
    return factories->newNode ? factories->newNode(shared) : new GRStyleNode(shared);
}

GRStyleEdge* newStyleEdge(GRSharedView* shared, int style)
{
    const GRStyleFactories* factories = factoriesOf(style);
    if (!factories)
        return nullptr;
    return factories->newEdge ? factories->newEdge(shared) : newIStyleEdge(shared);
}

GRStylePathDigraph* newStylePathDigraph(GRSharedView* shared, int style)
{
    const GRStyleFactories* factories = factoriesOf(style);
    if (!factories)
        return nullptr;
    return factories->newPathDigraph ? factories->newPathDigraph(shared) : newIStylePathDigraph(shared);
}

GRStyleEdge* newIStyleEdge(GRSharedView* shared)
{
    return new GRStyleEdge(shared);
}

GRStylePathDigraph* newIStylePathDigraph(GRSharedView* shared)
{
    return new GRStylePathDigraph(shared);
}
}
