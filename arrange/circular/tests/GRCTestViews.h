#pragma once

#include "gr/GRStyleRegistry.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"

// Hands the circular views to the registry for one test and puts back what
// was there before, so other tests of the process see the registry unchanged.
class CircularViews {
public:
    CircularViews()
    {
        GRStyleFactories factories;
        factories.newDigraph = [](GRSharedView* shared) -> GRStyleDigraph* { return new GRCGraph(shared); };
        factories.newNode = [](GRSharedView* shared) -> GRStyleNode* { return new GRCNode(shared); };
        previous_ = GRSetStyleFactories(1, factories);
    }
    ~CircularViews() { GRSetStyleFactories(1, previous_); }
    CircularViews(const CircularViews&) = delete;
    CircularViews& operator=(const CircularViews&) = delete;

private:
    GRStyleFactories previous_;
};
