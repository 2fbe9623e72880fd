#pragma once

#include <pf/Matrix.h>

namespace pf {

// An entry of a form: a title on the left and editable text on the right.
class FormCell : public Cell {
public:
    static Ref<FormCell> make(std::string title = "Field:");

    PF_CLASS();

    Ref<Cell> copy() const override;
    void initTextCell(std::string title) override;

    const std::string& title() const { return m_title; }
    void setTitle(std::string);
    // The width the title takes; the title's own width until set.
    float titleWidth() const;
    void setTitleWidth(float width) { m_titleWidth = width; }

    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Size cellSize() const override;
    Rect titleRect(const Rect& cellFrame) const override;
    void drawWithFrame(const Rect&, View&) override;
    void drawInterior(const Rect&, View&) override;

protected:
    FormCell();
    FormCell(const FormCell&);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    // The part of the frame right of the title, where the text is edited.
    Rect entryRect(const Rect& cellFrame) const;

    std::string m_title;
    float m_titleWidth{-1};
};

// A column of form cells, entries numbered from 0 at the top.
class Form : public Matrix {
public:
    static Ref<Form> make(const Rect& frame);

    PF_CLASS();

    // Adds an entry with the title at the end, or before the index.
    FormCell& addEntry(std::string title);
    FormCell& insertEntry(std::string title, int index);
    void removeEntryAtIndex(int index);
    FormCell* cellAtIndex(int index) const;
    // -1 when no cell has the tag.
    int indexOfCellWithTag(int tag) const;
    // The entry edited last or selected; -1 when none.
    int indexOfSelectedItem() const { return selectedRow(); }
    // Edits the entry's text with all of it selected.
    void selectTextAtIndex(int index);
    // Every entry is as wide as the form; the titles line up.
    void setEntryWidth(float);
    void setInterlineSpacing(float);
    // The entries keep the form's width, however the frame was given.
    void setFrame(const Rect&) override;

protected:
    Form() = default;
    explicit Form(const Rect& frame);
    void didInit() override;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    void alignTitles();
};

} // namespace pf
