#pragma once

#include <ZeltBase/ZGDataImportManager.h>
#include <ZeltDraw/ZCCanvasViewHooks.h>
#include <ZeltDraw/ZCDisplayView.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCMarker.h>
#include <ZeltShell/ZAFindProtocol.h>
#include <optional>
#include <pf/Dragging.h>
#include <pf/Selector.h>
#include <pf/Services.h>
#include <pf/Weak.h>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZCCanvasViewData;
class ZCGraphic;
class ZCGraphicsList;
class ZCLineGraphic;
class ZCSymbolGraphic;
class ZCGrid;
class ZCMarker;
class ZCToDoList;
namespace pf {
class Color;
class Cursor;
class Event;
class Image;
class Pasteboard;
} // namespace pf

// The canvas's own pasteboard types.
inline constexpr std::string_view ZCanvasPboardType = "ZCanvasLib GraphicPB v2.0";
inline constexpr std::string_view ZCanvasDragPboardType = "ZCanvasLib DragPB v1.0";
// The named style boards and their types.
inline constexpr std::string_view ZCSymbolStylePboard = "ZCanvasLib SymbolStyle Board";
inline constexpr std::string_view ZCLineStylePboard = "ZCanvasLib LineStyle Board";
inline constexpr std::string_view ZCanvasSymbolStylePboardType = "ZCanvasLib SymbolStylePB v1.0";
inline constexpr std::string_view ZCanvasLineStylePboardType = "ZCanvasLib LineStylePB v1.0";

// The graphics modes: what the next press does.
namespace ZCMode {
inline constexpr int Arrow = 0;
inline constexpr int Connect = 1;
inline constexpr int Text = 2;
inline constexpr int Create = 3;
inline constexpr int Zoom = 4;
inline constexpr int Vertex = 5;
} // namespace ZCMode

// The view a canvas is edited in. A press is classified into a hit row and a modifier column and
// looked up in the to-do table of the current mode (ZCToDoList); the action found there, a named
// method of this class, runs the gesture inside the press. The selection is kept in the order of the
// canvas's graphics list (front first). Every gesture brackets its edit in one undoable change.
//
// The delegate (not retained) answers the hooks it adopts (ZCCanvasViewDelegate and the interfaces
// of ZCCanvasViewHooks.h); the view answers the others itself.
class ZCCanvasView : public ZCDisplayView,
                     public ZCModeHooks,
                     public ZCZoomHooks,
                     public ZCPaletteHooks,
                     public ZCDiagramHooks,
                     public ZCRulerHooks,
                     public ZCRulerRectHooks,
                     public ZCCursorHooks,
                     public pf::DraggingDestination,
                     public pf::ServicesRequestor,
                     public ZAFindProtocol,
                     public ZAReplaceAllProtocol,
                     public pf::DraggingSource {
public:
    template <class T = ZCCanvasView> static pf::Ref<T> make(const pf::Rect& frame, ZCCanvas* canvas)
    {
        return ZCDisplayView::make<T>(frame, canvas);
    }
    ~ZCCanvasView() override;

    PF_CLASS();

    void initFrame(const pf::Rect& frame, ZCCanvas* canvas) override;
    pf::Ref<ZCDisplayData> createDisplayDataWithCanvas(ZCCanvas*) override;
    ZCCanvasViewData& canvasViewData() const;

    // Delegate and palette.
    pf::Object* delegate() const override { return m_delegate.get(); }
    void setDelegate(pf::Object* delegate) { m_delegate = delegate; }
    bool isPaletteEditable() const { return m_paletteEditable; }
    void setPaletteEditable(bool);

    // Modes and cursors. Choosing the current mode again makes it sticky.
    void setGraphicsMode(int mode);
    int canvasMode() const { return m_mode; }
    bool isStickyMode() const { return m_stickyMode; }
    pf::Cursor& currentCursor() const;
    void updateCursor();
    void resetCursorRects() override;
    static pf::Cursor& lineCursor();
    static pf::Cursor& zoomCursor();
    static pf::Cursor& handCursor();

    // Responder.
    bool acceptsFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool acceptsFirstMouse(pf::Event*) override { return m_mode == ZCMode::Arrow; }
    bool shouldDelayWindowOrderingForEvent(pf::Event&) override;
    void textDidBecomeFirstResponder(pf::Object& text) override;
    void textDidResignFirstResponder(pf::Object& text) override;

    // What the inspectors edit: the default graphic of a creation mode, else the selection.
    std::vector<pf::Ref<ZCGraphic>> inspectableObjects() const;

    // Accessors and helpers.
    ZCGraphic* underFoot() const { return m_underFoot.get(); }
    int specific() const { return m_specific; }
    ZCMarker* specificMarker() const { return m_specificMarker.get(); }
    int alignmentPoint() const { return m_alignmentPoint; }
    void setAlignmentPoint(int point) { m_alignmentPoint = point; }
    int consecutivePastes() const { return m_consecutivePastes; }
    float zoom() const override;
    ZCGraphicsList& graphicsList() const;
    bool isEmpty() const;
    ZCGrid& grid() const;
    float gridSpacing() const override;
    pf::Point grid(pf::Point) const override;
    pf::Point halfGrid(pf::Point) const;
    pf::Point gridAll(pf::Point) const override;
    static pf::Point constrainPoint(pf::Point, const pf::Rect&);
    bool scrollPointToVisible(pf::Point);
    static pf::Rect regionDefinedByPoints(pf::Point a, pf::Point b);
    static pf::Rect computeExtendedBoundOfList(const std::vector<pf::Ref<ZCGraphic>>&);
    static pf::Rect computeBoundOfList(const std::vector<pf::Ref<ZCGraphic>>&);
    void cacheGraphic(ZCGraphic&);
    pf::Color& backgroundColor() const;

    // Drawing: background, grid, page breaks, graphics, markers, knobs and the edited text's frame.
    void drawRect(const pf::Rect&) override;
    void drawGrid(const pf::Rect&);
    // The page breaks within the rectangle; without one, within the visible rectangle.
    void drawPageBreaks(const pf::Rect&);
    void drawPageBreaks();

    // Mouse dispatch.
    void mouseDown(pf::Event&) override;
    ZCToDoList& toDoList() const;
    // The first graphic of the list claiming the point, front first; sets the row and specific.
    ZCGraphic* itemAtPoint(int& row, int& specific, pf::Point, const std::vector<pf::Ref<ZCGraphic>>& list);
    static int modifierColumn(unsigned modifierFlags);
    void toDo_EditText(pf::Object* event);
    void toDo_SubSelect(pf::Object* event);
    void toDo_HitMarker(pf::Object* event);
    void toDo_vertexMode(pf::Object* event);
    void toDo_CreateNewSymbol(pf::Object* event);

    // Selection.
    void addGraphicToSelection(ZCGraphic&) override;
    void removeGraphicFromSelection(ZCGraphic&);
    void clearSelection() override;
    void selectOnly(ZCGraphic&);
    bool isGraphicSelected(const ZCGraphic&) const;
    const std::vector<pf::Ref<ZCGraphic>>& selectedGraphics() const { return m_slist; }
    ZCGraphic* selectedGraphic() const;
    bool hasEmptySelection() const { return m_slist.empty(); }
    bool queryForInvalidDeletes() const { return !m_slist.empty(); }
    const std::vector<pf::Ref<ZCGraphic>>& alternateSelection() const { return m_alternateSelection; }
    const std::vector<pf::Ref<ZCGraphic>>& backupSelection() const { return m_backupSelection; }
    void doRemoveGraphic(ZCGraphic&) override;
    void activateGraphic(ZCGraphic*) override;
    const std::vector<pf::Ref<ZCGraphic>>& activeSet() const { return m_activeSet; }
    void emptyActionLists();
    void toDo_NewSelect(pf::Object* event);
    void toDo_NewSelectEnclosed(pf::Object* event);
    void toDo_AddSelect(pf::Object* event);
    void toDo_AddSelectEnclosed(pf::Object* event);
    void toDo_Deselect(pf::Object* event);
    void dragSelect(pf::Event&, bool enclosed);
    static bool selectionStateChange(
        ZCGraphic&, const pf::Rect& oldRegion, const pf::Rect& newRegion, bool enclosed);
    void selectAll(pf::Object* sender);
    void deselectAll(pf::Object* sender);
    void jumpToSelection(pf::Object* sender);

    // Moving.
    void toDo_MoveSelection(pf::Object* event);
    void toDo_NewSelectMove(pf::Object* event);
    void toDo_AddSelectMove(pf::Object* event);
    bool move(pf::Event&);
    void generateMoveLists();
    bool processMoveEvents(pf::Event&);
    void moveGraphics(const std::vector<pf::Ref<ZCGraphic>>&, pf::Point offset);
    void arrowMove(pf::Point offset);

    // Resizing and creating.
    void toDo_NewResize(pf::Object* event);
    void toDo_NewResizeConstrained(pf::Object* event);
    void resize(pf::Event&, int knob, bool aspect);
    void toDo_Create(pf::Object* event);
    void createGraphic(pf::Event&);
    void sizeToGrid(pf::Object* sender);

    // Zoom.
    virtual bool canZoom() const { return true; }
    void zoomMode();
    void zoomTo(float factor) override;
    void zoomTo(float factor, bool center, pf::Point point);
    // A positive factor that the zoom hook (cv:willZoomTo:) leaves as it is.
    bool takesZoom(float factor) override;
    void zoomToFit();
    void zoomToRect(const pf::Rect&);
    void convergeToZoom(float factor);
    void dragZoomBox(pf::Object* event);

    // Hooks: each goes to the delegate when it adopts the hook, else to the view's own default.
    bool sendModeWillChange(int mode);
    void sendModeDidChange(int mode, bool sticky);
    float sendWillZoomTo(float factor);
    void sendDidZoom();
    void cvRulerEndHighlightRect();
    void notifyDelegateDefaultShapeDidChange() override;
    bool useOldDiagramBehavior();
    // The view's own defaults. Its ruler hooks pass what the delegate adopts on to it.
    void cvUpdateCursorTo(ZCCanvasView&, pf::Cursor&) override;
    void cvRulerHighlightRect(ZCCanvasView&, const pf::Rect&) override { }
    void cvRulerHighlightPoint(ZCCanvasView&, pf::Point) override;
    void cvRulerStartHighlightRect(ZCCanvasView&, const pf::Rect&) override;
    void cvRulerTextDidBecomeFirstResponder(ZCCanvasView&, pf::Object& text) override;
    void cvRulerTextDidResignFirstResponder(ZCCanvasView&, pf::Object& text) override;

    // Editing commands, keys, pasteboard, importing, styles, alignment and find
    // (ZCCanvasView-Commands.cpp, -Keys.cpp, -Pasteboard.cpp, -Styles.cpp, -Align.cpp, -Find.cpp).
    // The named actions are added to the class by registerZCCanvasViewCommands().
    void deleteSelection(pf::Object* sender); // "delete:"
    void doDelete(bool cut);
    void group(pf::Object* sender);
    void ungroup(pf::Object* sender);
    void lock(pf::Object* sender);
    void unlock(pf::Object* sender);
    void bringToFront(pf::Object* sender);
    void sendToBack(pf::Object* sender);
    void flipHorizontal(pf::Object* sender);
    void flipVertical(pf::Object* sender);
    // Sends the named message with the sender to the text of every unlocked selected graphic (and
    // member of a selected group) whose text is not empty, as one change.
    void changeText(pf::Selector, pf::Object* sender);
    void changeFont(pf::Object* sender);
    void saveStyle(pf::Object* sender);
    void toggleShowGrid(pf::Object* sender);
    void toggleShowHGrid(pf::Object* sender);
    void toggleShowVGrid(pf::Object* sender);
    void toggleSnapToGrid(pf::Object* sender);
    void setPageBreaksVisible(pf::Object* sender);

    void keyDown(pf::Event&) override;
    void arrowEvent(pf::Event&);
    void editNextTextGraphic(bool forward);

    void copy(pf::Object* sender);
    void cut(pf::Object* sender);
    void paste(pf::Object* sender);
    bool canCopy() const;
    bool canPaste() const;
    bool writeSelectionToPasteboard(pf::Pasteboard&);
    pf::Ref<pf::MutableDictionary> dictionaryForCopy() const;
    // The graphics of native pasteboard data, last archived first, with fresh identifiers and without
    // the invalid ones; empty when none remain.
    std::vector<pf::Ref<ZCGraphic>> graphicsArrayFromDictionary(const pf::Dictionary&, ZCCanvas&);
    void pasteGraphicsArray(const std::vector<pf::Ref<ZCGraphic>>&);
    virtual void preprocessPastedGraphics(std::vector<pf::Ref<ZCGraphic>>&) { }
    void importGraphic(ZCGraphic*);
    void importGraphicsArray(const std::vector<pf::Ref<ZCGraphic>>&);
    void drawDropHighlight(ZCGraphic*);
    void clearDropHighlight();
    void initializeDefaultImportExportSetUp();
    void addPBoardExportType(std::string_view type);
    void removePBoardExport(std::string_view type);
    const std::vector<std::string>& pboardExportTypes() const { return m_pboardExportTypes; }
    std::vector<std::string> pboardImportTypes() const;
    ZGDataImportManager* dataImportManager() const { return m_dataImportManager.get(); }
    void registerForServicesMenu();
    pf::DragOperation draggingEntered(pf::DraggingInfo&) override;
    std::optional<pf::DragOperation> draggingUpdated(pf::DraggingInfo&) override;
    void draggingExited(pf::DraggingInfo&) override;
    bool prepareForDragOperation(pf::DraggingInfo&) override;
    bool performDragOperation(pf::DraggingInfo&) override;
    void concludeDragOperation(pf::DraggingInfo&) override;
    pf::Object* validRequestorForSendType(std::string_view sendType, std::string_view returnType) override;
    bool writeSelectionToPasteboard(pf::Pasteboard&, const std::vector<std::string>& types) override;
    bool readSelectionFromPasteboard(pf::Pasteboard&) override { return true; }

    void copySymbolStyle(pf::Object* sender);
    void pasteSymbolStyle(pf::Object* sender);
    void copyLineStyle(pf::Object* sender);
    void pasteLineStyle(pf::Object* sender);
    void copyStyle(pf::Object* sender);
    void pasteStyle(pf::Object* sender);
    bool canCopySymbolStyle() const { return canCopyForLine(false); }
    bool canPasteSymbolStyle() const;
    bool canCopyLineStyle() const { return canCopyForLine(true); }
    bool canPasteLineStyle() const;
    bool canCopyStyle() const { return canCopyForLine(true) || canCopyForLine(false); }
    bool canPasteStyle() const;
    bool canCopyForLine(bool line) const;
    bool canPaste(std::string_view board, bool line) const;
    void copyStyle(std::string_view board, bool line);
    void pasteStyle(std::string_view board, bool line);

    void startAlign();
    void finishAlign();
    void alignRow(pf::Object* sender);
    void alignHorizontal(pf::Object* sender);
    void alignVertical(pf::Object* sender);
    void alignColumn(pf::Object* sender);
    void alignVertical(bool vertical, bool spacing);
    void alignHorizontalAndSetSpacing(bool spacing);
    void alignVerticalAndSetSpacing(bool spacing);
    void alignToGrid(pf::Object* sender);

    // Connecting lines (ZCCanvasView-Connect.cpp).
    void toDo_Connect(pf::Object* event);
    bool connect(pf::Event&);
    bool pulledLineFromGraphic(ZCGraphic&);
    void lookLikeDefault(ZCLineGraphic&);
    ZCGraphic* getHitGraphic(pf::Event&);
    ZCGraphic* checkEndingForLine(ZCLineGraphic&);
    void connectLine(ZCLineGraphic&, ZCGraphic* target);

    // Dragging graphics out of a palette (ZCCanvasView-Palette.cpp): method 1 is ZCPaletteDrag, 2 the
    // platform's drag; the application chooses.
    void toDo_PaletteMove(pf::Object* event);
    void toDo_paletteNoMove(pf::Object* event);
    pf::Image& createDragImage();
    pf::Pasteboard& prepareDragPasteboard();
    pf::DragOperation draggingSourceOperationMaskForLocal(bool isLocal) override;
    void setPaletteMethod(int method) { m_paletteDragMethod = method; }
    int paletteMethod() const { return m_paletteDragMethod; }

    // Prints the view through the shared print view.
    void print(pf::Object* sender);

    // The archive of the graphic a palette drag carries (the graphic under the mouse).
    pf::Ref<pf::MutableDictionary> draggedGraphicDictionary() const;

    bool checkSpelling(bool spell, pf::Object* text, bool ignoreCase, bool regex, int flags);
    bool checkSpelling(
        bool spell, std::string_view text, bool ignoreCase, bool regex, std::int32_t flags) override;
    bool replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase, bool regex,
        bool onlySearchSelected) override;

protected:
    ZCCanvasView() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
    template <class Hooks> Hooks& hooks();
    void eachVertexInvalidate();
    void insertByLayer(ZCGraphic&, std::vector<pf::Ref<ZCGraphic>>&);
    void toggleInSelection(ZCGraphic&);
    void selectLockedGraphic(int toggleState);
    void testSelection(int& toggleState, const pf::Rect& oldRegion, const pf::Rect& newRegion,
        const std::unordered_set<const ZCGraphic*>* originalSelection, bool enclosed);
    void toDoSupport_DragSelect(pf::Event&, bool add, bool enclosed);
    void toDoSupport_SelectMove(pf::Event&, bool add);
    pf::Ref<ZCSymbolGraphic> newSymbolLike(ZCCanvas&, ZCSymbolGraphic& model, std::string_view defaultsKey);
    void addAndSelectNewGraphic(ZCGraphic&);
    void flushWindow();

    pf::Weak<pf::Object> m_delegate;
    bool m_paletteEditable{false};
    int m_mode{ZCMode::Arrow};
    bool m_stickyMode{false};
    int m_alignmentPoint{0};
    int m_consecutivePastes{0};
    // The selection in list order, with an index for "is it selected".
    std::vector<pf::Ref<ZCGraphic>> m_slist;
    std::unordered_set<const ZCGraphic*> m_selected;
    std::vector<pf::Ref<ZCGraphic>> m_activeSet;
    std::unordered_set<const ZCGraphic*> m_active;
    std::vector<pf::Ref<ZCGraphic>> m_alternateSelection;
    std::vector<pf::Ref<ZCGraphic>> m_backupSelection;
    pf::Weak<ZCGraphic> m_underFoot;
    int m_specific{0};
    pf::Ref<ZCMarker> m_specificMarker;
    bool m_weHandleCursorRects{true};
    // The graphics' places in the list while a step adds many to the selection.
    const std::unordered_map<const ZCGraphic*, std::size_t>* m_layers{nullptr};

    // Pasteboard bookkeeping.
    pf::Object* currentTextObject() const;
    // The graphic whose text is being edited in this view's window, else null.
    ZCGraphic* editedTextGraphic() const;
    std::vector<std::string> m_pboardExportTypes;
    pf::Ref<ZGDataImportManager> m_dataImportManager;
    int m_lastPastedChangeCount{-1};
    pf::Weak<ZCGraphic> m_originalPaste;
    pf::Weak<ZCGraphic> m_secondPaste;
    int m_paletteDragMethod{0};
};

// Adds the named actions of the editing commands, keys, pasteboard, styles, alignment and find.
void registerZCCanvasViewCommands(pf::Class&);
