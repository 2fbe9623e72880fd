#pragma once

#include <any>
#include <editledger/CMChange.h>
#include <editledger/CMMultipleChange.h>
#include <pf/Weak.h>
#include <string>
#include <vector>

class ZCCanvasDisplayer;
class ZCGraphic;

// The bracket of every canvas edit: a multiple change over the graphics the edit touches. When it
// ends, and after every undo and redo, it recomputes and redraws those graphics in one flush and
// asks the current view's inspectors to refresh. Edits make it through ZCGraphicEdit.
class ZCCMGraphicMultipleChange : public CMMultipleChange {
public:
    static pf::Ref<ZCCMGraphicMultipleChange> graphicMultipleChangeWithGraphics(
        std::vector<pf::Ref<ZCGraphic>> graphics, std::string undoName = {}, std::string redoName = {})
    {
        return pf::make<ZCCMGraphicMultipleChange>(
            std::move(graphics), std::move(undoName), std::move(redoName));
    }
    // Without titles the change manager names the step after its parts.
    ZCCMGraphicMultipleChange(
        std::vector<pf::Ref<ZCGraphic>> graphics, std::string undoName, std::string redoName);
    ~ZCCMGraphicMultipleChange() override;

    PF_CLASS();

    const std::vector<pf::Ref<ZCGraphic>>& graphics() const { return m_graphics; }

    void undoChange() override;
    void redoChange() override;
    void saveAfterChange() override;
    // True once the change has parts.
    bool isRealChange() const override;

    // Recomputes the graphics, redraws them and refreshes the inspectors.
    void refresh();

private:
    std::vector<pf::Ref<ZCGraphic>> m_graphics;
};

// The same bracket for edits of a view's default shape: undo and redo also tell the view's delegate
// the restored shape.
class ZCDefaultShapeMultipleChange : public ZCCMGraphicMultipleChange {
public:
    static pf::Ref<ZCDefaultShapeMultipleChange> graphicMultipleChangeWithGraphics(
        std::vector<pf::Ref<ZCGraphic>> graphics, ZCCanvasDisplayer& canvasView, std::string undoName = {},
        std::string redoName = {})
    {
        return pf::make<ZCDefaultShapeMultipleChange>(
            std::move(graphics), canvasView, std::move(undoName), std::move(redoName));
    }
    ZCDefaultShapeMultipleChange(std::vector<pf::Ref<ZCGraphic>> graphics, ZCCanvasDisplayer& canvasView,
        std::string undoName, std::string redoName);

    PF_CLASS();

    void undoChange() override;
    void redoChange() override;

private:
    ZCCanvasDisplayer* canvasView() const;

    pf::Weak<pf::Object> m_viewObject;
    ZCCanvasDisplayer* m_view;
};

// What the editing markers need of the graphic text being edited in place.
class ZCEditedText {
public:
    virtual void prepareFieldEditor() = 0;
    virtual void resignFieldEditor() = 0;
    // The view of the graphic being edited, or null.
    virtual ZCCanvasDisplayer* editingView() const = 0;
    virtual pf::Object& editedTextObject() = 0;
    // What editing changes in the model (the text's content, its graphic's fitted frame) as it is
    // now, and putting such a state back; the markers keep them so that undoing past a marker
    // restores the model exactly, whatever taking the text back from the field editor gives.
    virtual std::any editedState() const { return {}; }
    virtual void restoreEditedState(const std::any&) { }
    // The model's state when the field editor last opened: what the end marker goes back to.
    virtual std::any stateWhenOpened() const { return {}; }

protected:
    ~ZCEditedText() = default;
};

// Marks where in-place editing began (start) or ended (end), so that undo and redo open and close
// the field editor at the right moments. Not real: never named, undone with the real change next to it.
class ZCEditingChange : public CMChange {
public:
    enum class Kind { Start, End };
    ZCEditingChange(ZCEditedText& text, Kind kind);

    PF_CLASS();

    Kind kind() const { return m_kind; }
    bool isRealChange() const override { return false; }
    // Never asked: an assertion failure, answered with nothing.
    std::string undoChangeName() const override;
    std::string redoChangeName() const override;
    // The whole change in one call: starts it, opens or closes the field editor, ends it.
    void doChange();
    void undoChange() override;
    void redoChange() override;

private:
    ZCEditedText* text() const;
    void openEditor() const;
    void closeEditor() const;

    void restore(const std::any& state) const;

    pf::Weak<pf::Object> m_textObject;
    ZCEditedText* m_text;
    Kind m_kind;
    // The model before the editing (both markers) and, for the end marker, after it.
    std::any m_before;
    std::any m_after;
};

// The start marker: undoing past it closes the field editor.
class ZCStartEditingChange final : public ZCEditingChange {
public:
    explicit ZCStartEditingChange(ZCEditedText& text)
        : ZCEditingChange(text, Kind::Start)
    {
    }
};

// The end marker: undoing past it opens the field editor again.
class ZCEndEditingChange final : public ZCEditingChange {
public:
    explicit ZCEndEditingChange(ZCEditedText& text)
        : ZCEditingChange(text, Kind::End)
    {
    }
};
