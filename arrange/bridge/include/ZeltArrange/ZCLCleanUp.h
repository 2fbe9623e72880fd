#pragma once

class ZCCanvasView;
class ZCLManager;

namespace pf {
class Object;
}

// The canvas view's clean-up commands: the selected graphics, with the lines attached to them and
// those lines' bends, laid out in one style as one undoable change, "Undo Layout" / "Redo Layout".
// registerZeltArrangeClasses() adds them to the view's class as the named actions "cleanUp:",
// "cleanUpHierarchical:", "cleanUpCircular:", "cleanUpOrthogonal:" and "cleanUpSymmetrical:".
namespace ZCLCleanUp {

// Canvas style numbers.
enum Style : int { Hierarchical = 0, Circular = 1, Orthogonal = 2, Symmetrical = 3 };

// The style of the user default "ZWDefaultCleanUpStyle": "ZCLHierarchical", "ZCLCircular",
// "ZCLOrthogonal" or "ZCLSymmetrical", or a number; 0 when unset.
int defaultStyle();

void cleanUp(ZCCanvasView&, pf::Object* sender);
void cleanUpHierarchical(ZCCanvasView&, pf::Object* sender);
void cleanUpCircular(ZCCanvasView&, pf::Object* sender);
void cleanUpOrthogonal(ZCCanvasView&, pf::Object* sender);
void cleanUpSymmetrical(ZCCanvasView&, pf::Object* sender);
// A style outside 0 to 3 moves nothing, and the change is recorded all the same.
void cleanUpWithStyle(ZCCanvasView&, int style);
// The view's active set becomes the unlocked selected graphics that align or are lines, sorted
// into nodes and edges by the manager.
void createActiveSetEnhancedBy(ZCCanvasView&, ZCLManager&);

} // namespace ZCLCleanUp

// Defines the canvas classes and adds the clean-up commands to the canvas view's class.
void registerZeltArrangeClasses();
