/*
 * Turns engine lists and loose pointers into vectors of base pointers, so that a test can compare
 * contents and order with ==.
 */
#pragma once

#include "gr/GRDList.h"

#include <vector>

// The objects of a list, in order.
inline std::vector<GRObject*> objectsOf(const GRDList* list)
{
    std::vector<GRObject*> objects;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        objects.push_back(cell->pObject());
    return objects;
}

template <class... T> std::vector<GRObject*> listOf(T*... objects)
{
    return {static_cast<GRObject*>(objects)...};
}
