#pragma once

class GRDList;

namespace gr {

// Puts a list back into the order a run saved when it holds as many items as
// the saved list, by identity: the objects still listed come first in their
// saved order, objects the run added follow in their present order, and
// objects the run took out stay out. The list's own cells are relinked, never
// replaced, so objects that know their cells keep them. A list whose length
// the run changed keeps the run's order. The saved list is emptied.
void restoreListOrder(GRDList* list, GRDList* saved);

// Moves the cells that hold the given objects, in the given order, to the end
// of the list; objects not in the list are skipped.
void moveToEnd(GRDList* list, GRDList* objects);

} // namespace gr
