#pragma once

#include "gr/GRStyleDigraph.h"

// A layout style for the tests: it puts the nodes side by side on the x axis,
// in node order, 20 units apart, and answers 6. It follows the frame every
// style's run keeps: 7 when nothing needs recalculation, the common end with
// the bounds, the last layout style and the stale marks of the other styles.
class LineDigraph : public GRStyleDigraph {
public:
    LineDigraph(GRSharedView* shared, int style)
        : GRStyleDigraph(shared)
        , style_(style)
    {
    }
    int layout() override;

    static constexpr long spacing = 20;

private:
    int style_;
};

// Installs the line style as the given engine style until the guard goes.
class LineStyleInstalled {
public:
    explicit LineStyleInstalled(int style);
    ~LineStyleInstalled();
    LineStyleInstalled(const LineStyleInstalled&) = delete;
    LineStyleInstalled& operator=(const LineStyleInstalled&) = delete;

private:
    int style_;
};

extern "C" {
// For the test written in C.
void installLineStyle(int style);
void removeLineStyle(int style);
}
