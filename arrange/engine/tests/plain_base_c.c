/* Compiled as C: the plain headers of the engine's base must serve C callers. */
#include "gr/plain/GRCache.h"
#include "gr/plain/GRDList.h"
#include "gr/plain/GRGeometry.h"
#include "gr/plain/GRObject.h"
#include "gr/plain/GRSort.h"
#include "gr/plain/GRTransform.h"
#include "gr/plain/GRView.h"

#include <string.h>

/* Builds a list and a transform through the plain functions only; 0 when all went as expected. */
int grPlainBaseFromC(void)
{
    GRDList* list = newDList();
    GRText* text = newText();
    GRTransform* transform = newTransform();
    GRRect* world = pWorldRect(transform);
    int failures = 0;

    addIntoDList(list, pLastDListOb(list), (GRObject*)text);
    addIntoDList(list, pLastDListOb(list), (GRObject*)transform);
    failures += itemsInDList(list) != 2;
    failures += pObject(pFirstDListOb(list)) != (GRObject*)text;
    failures += locationOfObjectInDList(list, (GRObject*)transform) != 2;

    setpString(text, "name");
    failures += strcmp(append(text, "d"), "named") != 0;

    setMappingMode(transform, 1);
    setRectWidth(world, 100);
    failures += getRectLeft(world) != -50;
    failures += xToDevice(transform, 0) != 0;
    failures += finalSetup(transform) != 0;
    failures += getMappingMode(0) != 2;

    deepDeleteAllFromDList(list);
    deleteDList(list);
    return failures;
}
