#pragma once

#include "gr/plain/GRStyleRegistry.h"

// The classes that implement each installed style's views. Until a style
// library provides its own, a style uses the generic views, whose layout
// answers 8. A null factory stands for the generic view.
struct GRStyleFactories {
    // A factory that makes a View and answers it as its Base, for the fields below.
    template <class View, class Base> static Base* make(GRSharedView* shared) { return new View(shared); }

    GRStyleDigraph* (*newDigraph)(GRSharedView*) = nullptr;
    GRStyleNode* (*newNode)(GRSharedView*) = nullptr;
    GRStyleEdge* (*newEdge)(GRSharedView*) = nullptr;
    GRStylePathDigraph* (*newPathDigraph)(GRSharedView*) = nullptr;
};

// Replaces the factories of an installed style and answers the ones it had,
// so a caller can put them back; a style outside 0 to 3 changes nothing.
// Views made before keep their classes.
GRStyleFactories GRSetStyleFactories(int style, const GRStyleFactories& factories);
