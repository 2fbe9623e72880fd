// The circular style's tests run the crossing count at every lane width the processor has, so that
// a machine with fewer lanes is not the first to run the narrower loops.
#pragma once

#include "../src/GRCLanes.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

inline void atEveryLaneWidth(const std::function<void()>& check)
{
    const int was = grc::laneWidth;
    for (int width = 2; width <= grc::processorLaneWidth(); width *= 2) {
        SCOPED_TRACE("lanes " + std::to_string(width));
        grc::laneWidth = width;
        check();
    }
    grc::laneWidth = was;
}
