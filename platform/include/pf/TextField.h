#pragma once

#include <pf/Control.h>

namespace pf {

class Color;

// The cell of text fields: editable, bezeled text on a background of its own.
class TextFieldCell : public Cell {
public:
    static Ref<TextFieldCell> make(std::string text = {});

    PF_CLASS();

    Ref<Cell> copy() const override;
    void initTextCell(std::string text) override;

    Color& textColor() const { return *m_textColor; }
    void setTextColor(Color&);
    Color& backgroundColor() const { return *m_backgroundColor; }
    void setBackgroundColor(Color&);
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool);

    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    void drawInterior(const Rect&, View&) override;

protected:
    TextFieldCell();
    TextFieldCell(const TextFieldCell&);
    void setUpFieldEditor(Text&) const override;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    Ref<Color> m_textColor;
    Ref<Color> m_backgroundColor;
    bool m_drawsBackground{true};
};

// A control that shows text and edits it through its window's field editor.
class TextField : public Control {
public:
    static Ref<TextField> make(const Rect& frame);

    PF_CLASS();

    // A panel that becomes key only when needed becomes key for a field that can be edited or
    // selected: typing must reach it.
    bool needsPanelToBecomeKey() const override;
    bool isEditable() const;
    void setEditable(bool);
    bool isSelectable() const;
    void setSelectable(bool);
    bool isBezeled() const;
    void setBezeled(bool);
    bool isBordered() const;
    void setBordered(bool);
    Color& textColor() const;
    void setTextColor(Color&);
    Color& backgroundColor() const;
    void setBackgroundColor(Color&);
    bool drawsBackground() const;
    void setDrawsBackground(bool);

protected:
    TextField() = default;
    explicit TextField(const Rect& frame);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    TextFieldCell* fieldCell() const;
};

} // namespace pf
