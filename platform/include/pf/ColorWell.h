#pragma once

#include <pf/Control.h>
#include <pf/Dragging.h>

namespace pf {

class Color;

// A control that shows a colour. A click makes it the active well, connected to the colour panel,
// which then shows its colour and comes to the front; another click disconnects it. While it is
// active, a colour picked in the panel becomes its colour, and a change of colour sends its action.
// Pressing the mouse and moving it drags the colour out on the drag pasteboard; a colour dropped on
// the well becomes its colour and sends its action.
class ColorWell : public Control, public DraggingDestination, public DraggingSource {
public:
    static Ref<ColorWell> make(const Rect& frame);

    PF_CLASS();

    Color& color() const { return *m_color; }
    // Sets and shows the colour; sends no action.
    virtual void setColor(Color&);
    // Takes the colour of the sender (a colour panel or another well) and, when it changed, sends the
    // action.
    void takeColorFrom(Object* sender);

    bool isActive() const { return m_active; }
    // Connects the well to the colour panel, which takes the well's colour; an exclusive activation
    // disconnects every other well.
    void activate(bool exclusive);
    void deactivate();

    bool isBordered() const { return m_bordered; }
    void setBordered(bool);

    // Draws the colour inside the border.
    virtual void drawWellInside(const Rect&);
    void drawRect(const Rect&) override;
    // A press that moves more than a few points drags the colour; one let go inside the well
    // activates it (and brings the colour panel to the front) or deactivates it.
    void mouseDown(Event&) override;

    // Dropped colours.
    DragOperation draggingEntered(DraggingInfo&) override;
    bool performDragOperation(DraggingInfo&) override;
    DragOperation draggingSourceOperationMaskForLocal(bool isLocal) override;

    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    ~ColorWell() override;

protected:
    ColorWell();
    explicit ColorWell(const Rect& frame);
    void didInit() override;
    // Drags a swatch of the colour from the press.
    void dragColor(Event& mouseDown);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
    friend class ColorPanel;

    Ref<Color> m_color;
    bool m_active{false};
    bool m_bordered{true};
};

} // namespace pf
