#pragma once

#include "gr/framework/GRStyleDigraph.h"

// A layout style for the tests, on the layout framework: its positioning puts
// the nodes side by side on the x axis, in the caller's node order, 20 units
// apart; the framework's run does the rest and answers 6, 7 or 8.
class LineDigraph : public GRStyleDigraph {
public:
    explicit LineDigraph(GRSharedView* shared)
        : GRStyleDigraph(shared)
    {
    }
    int layout() override;
    void positionFinal() override;

    static constexpr long spacing = 20;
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
