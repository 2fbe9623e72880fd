#pragma once

#include "gr/plain/GRStyleRegistry.h"

#include <type_traits>

// The classes that implement each installed style's views. Until a style
// library provides its own, a style uses the generic views, whose layout
// answers 8. A null factory stands for the generic view.
struct GRStyleFactories {
    // A factory that makes a View and answers it as its Base, for the fields below.
    template <class View, class Base> static Base* make(GRSharedView* shared) { return new View(shared); }
    // The factories of a style whose views are the classes given; void for
    // an edge or path-digraph view the style leaves to the generic one.
    template <class Digraph, class Node, class Edge, class PathDigraph> static GRStyleFactories of();

    GRStyleDigraph* (*newDigraph)(GRSharedView*) = nullptr;
    GRStyleNode* (*newNode)(GRSharedView*) = nullptr;
    GRStyleEdge* (*newEdge)(GRSharedView*) = nullptr;
    GRStylePathDigraph* (*newPathDigraph)(GRSharedView*) = nullptr;
};

template <class Digraph, class Node, class Edge, class PathDigraph> GRStyleFactories GRStyleFactories::of()
{
    GRStyleFactories factories;
    factories.newDigraph = make<Digraph, GRStyleDigraph>;
    factories.newNode = make<Node, GRStyleNode>;
    if constexpr (!std::is_void_v<Edge>)
        factories.newEdge = make<Edge, GRStyleEdge>;
    if constexpr (!std::is_void_v<PathDigraph>)
        factories.newPathDigraph = make<PathDigraph, GRStylePathDigraph>;
    return factories;
}

// Replaces the factories of an installed style and answers the ones it had,
// so a caller can put them back; a style outside 0 to 3 changes nothing.
// Views made before keep their classes.
GRStyleFactories GRSetStyleFactories(int style, const GRStyleFactories& factories);
