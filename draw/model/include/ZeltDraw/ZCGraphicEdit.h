#pragma once

#include <ZeltDraw/ZCCMGraphicMultipleChange.h>
#include <ZeltDraw/ZCGraphic.h>
#include <editledger/CMChangeScope.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZCCanvas;

// Records one edit of a set of graphics as one undoable step: a ZCCMGraphicMultipleChange over the
// graphics, which recomputes and redraws them after the edit and after every undo and redo, with
// the parts the edit records inside it.
//
//     ZCGraphicEdit edit(view, ZCGraphicEdit::withDependents(active, *canvas), localized("Undo Move"),
//         localized("Redo Move"));
//     edit.recordEach(active, [&](ZCGraphic& g) { g.moveBy(offset); });
//     edit.end();
//
// Order: the multiple change starts when the edit is made, in the view (null: by time alone, for
// the key window's document); every part starts in the same view, in the order it is asked for.
// A recorded part (add, remove, record, recordPart, recordEach) ends before the call returns; a held
// part (hold, holdPart, holdCanvasSnapshot) stays open, so that whatever changes the object later
// in the edit reaches its after state. end() ends the held parts in the order they started, then
// the multiple change.
// Exceptions: as with CMChangeScope, a part or the edit left without its end (an exception passing
// through, an early return) is ended all the same, so what was done is recorded and can be undone:
// the part the exception left first, then the held parts in the order they started, then the
// multiple change; a change whose ending fails is abandoned. end() lets an exception of an ending
// reach the caller; what it left open is then closed that way when the edit goes.
class ZCGraphicEdit {
public:
    using Graphics = std::vector<pf::Ref<ZCGraphic>>;

    // Without titles the change manager names the step after its parts.
    ZCGraphicEdit(pf::Object* view, Graphics graphics, std::string undoName = {}, std::string redoName = {});
    // Starts a multiple change made by the caller (a subclass's) in the view.
    ZCGraphicEdit(pf::Object* view, ZCCMGraphicMultipleChange& change);
    ~ZCGraphicEdit();
    ZCGraphicEdit(const ZCGraphicEdit&) = delete;
    ZCGraphicEdit& operator=(const ZCGraphicEdit&) = delete;

    // The graphics followed by the canvas's dependents (the lines attached to them), which the
    // multiple change then recomputes too.
    static Graphics withDependents(Graphics graphics, const ZCCanvas& canvas);

    ZCCMGraphicMultipleChange& change() const
    {
        return static_cast<ZCCMGraphicMultipleChange&>(m_scope.change());
    }

    // The graphic's coming into, or going from, its canvas.
    void add(ZCGraphic& graphic);
    void remove(ZCGraphic& graphic);
    // A part made by the caller (not yet started) around the edit.
    template <class Edit> void recordPart(CMChange& part, Edit&& edit)
    {
        CMChangeScope scope(part, m_view);
        std::forward<Edit>(edit)();
        scope.end();
    }
    void recordPart(CMChange& part);
    // An object change of the object around the edit.
    template <class Edit> void record(pf::Object& object, Edit&& edit)
    {
        recordPart(*objectChangeOf(object), std::forward<Edit>(edit));
    }
    // One object change after the other, each around the edit of its graphic.
    template <class Edit> void recordEach(const Graphics& graphics, Edit&& edit)
    {
        for (const pf::Ref<ZCGraphic>& g : graphics)
            record(*g, [&] { edit(*g); });
    }

    // An object change of the object, held open until end().
    void hold(pf::Object& object);
    // A part made by the caller (not yet started), held open until end().
    void holdPart(CMChange& part);
    // The canvas's page size and counts, default font and stacking order, held in fresh snapshots
    // until end(), so that undo gives them back.
    void holdCanvasSnapshot(ZCCanvas& canvas);

    void end();
    // Closes the multiple change and its open parts without recording them. For an edit that failed
    // half way where ending it failed too.
    void abandon();

private:
    static pf::Ref<CMChange> objectChangeOf(pf::Object& object);

    pf::Object* m_view;
    CMChangeScope m_scope;
    std::vector<std::unique_ptr<CMChangeScope>> m_held;
};
