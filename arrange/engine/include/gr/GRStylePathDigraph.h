#pragma once

// The class belongs to the layout framework, which every style builds on.
#include "gr/framework/GRStylePathDigraph.h"
