#pragma once

#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRStyleRegistry.h"
#include "gr/framework/GRStyleDigraph.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// A style on the framework that puts the nodes on a line, in the caller's
// order, once everything the framework took out for the run is back.
class LineOnFramework : public GRStyleDigraph {
public:
    using GRStyleDigraph::GRStyleDigraph;
    int layout() override { return runLayout(); }
    void positionFinal() override
    {
        long left = 0;
        for (GRDListOb* cell = pSaveNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(cell->pObject());
            if (node->pParentBDigraph() != pDigraph())
                continue;
            node->moveTo(left + node->width() / 2, 0);
            left += node->width() + 20;
        }
        GRStyleDigraph::positionFinal();
    }
};

// Installs a style digraph class for one engine style while it lives.
template <class View> class StyleInstalled {
public:
    explicit StyleInstalled(int style = 0)
        : style_(style)
    {
        GRStyleFactories factories;
        factories.newDigraph = [](GRSharedView* shared) -> GRStyleDigraph* { return new View(shared); };
        saved_ = GRSetStyleFactories(style, factories);
    }
    ~StyleInstalled() { GRSetStyleFactories(style_, saved_); }
    StyleInstalled(const StyleInstalled&) = delete;
    StyleInstalled& operator=(const StyleInstalled&) = delete;

private:
    int style_;
    GRStyleFactories saved_;
};

// A digraph deleted with the test.
struct OwnedDigraph {
    GRDigraph* digraph = new GRDigraph(nullptr, 0);
    OwnedDigraph() = default;
    OwnedDigraph(const OwnedDigraph&) = delete;
    OwnedDigraph& operator=(const OwnedDigraph&) = delete;
    ~OwnedDigraph() { delete digraph; }
    GRDigraph* operator->() const { return digraph; }
    operator GRDigraph*() const { return digraph; }
};

inline GRNode* addNode(GRDigraph* digraph, long width = 40, long height = 40)
{
    GRNode* node = digraph->addNode();
    node->resize(width, height);
    return node;
}

// Nodes of the default size, added in this order.
template <std::size_t N> std::array<GRNode*, N> addNodes(GRDigraph* digraph)
{
    std::array<GRNode*, N> nodes{};
    for (GRNode*& node : nodes)
        node = addNode(digraph);
    return nodes;
}

template <class T> std::vector<T*> objects(GRDList* list)
{
    std::vector<T*> result;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        result.push_back(static_cast<T*>(cell->pObject()));
    return result;
}
