#pragma once

#include <ZeltPanels/ZITriStateProtocol.h>
#include <pf/Matrix.h>
#include <pf/PopUp.h>

namespace pf {
class Font;
}

// A radio matrix that votes: the same cell from every object selects it, differing cells leave no
// cell selected.
class ZITriRadio : public pf::Matrix, public ZITriStateProtocol {
public:
    // Two radio buttons in one column.
    static pf::Ref<ZITriRadio> make(const pf::Rect& frame);

    PF_CLASS();

    void selectCell(pf::Cell*) override;
    void selectCellAtRow(int row, int column) override;
    bool selectCellWithTag(int tag) override;
    void setEnabled(bool) override;

    void beginReset() override;
    void endReset() override;
    bool isResetting() const override { return m_votes.resetting(); }

    // Lets the first click into an inactive panel select a button.
    void setAlwaysAcceptFirstMouse(bool flag) { m_alwaysAcceptFirstMouse = flag; }
    bool acceptsFirstMouse(pf::Event*) override;

protected:
    ZITriRadio() = default;
    explicit ZITriRadio(const pf::Rect& frame)
        : pf::Matrix(frame)
    {
    }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    void vote(pf::Cell*);

    ZITriEnabledVotes m_votes;
    pf::Ref<pf::Cell> m_resetSelectedCell;
    bool m_multipleSelection{false};
    bool m_alwaysAcceptFirstMouse{false};
};

// A pop-up list that votes for item indexes: differing votes show an italic "Multiple" item with the
// tag -2, which goes away as soon as a real item is selected.
class ZITriPopUpList : public pf::PopUpButton, public ZITriStateProtocol {
public:
    static constexpr int NoTag = -1;
    static constexpr int MultipleTag = -2;

    static pf::Ref<ZITriPopUpList> make(const pf::Rect& frame, bool pullsDown = false);
    // A tri-state copy of a list from an interface file, put in its place.
    static pf::Ref<ZITriPopUpList> replacing(pf::PopUpButton&);

    PF_CLASS();

    void selectItemAtIndex(int index) override;
    // -1 selects nothing, -2 the mixed state; a tag no item has selects nothing.
    void selectItemWithTag(int tag);
    bool selectCellWithTag(int tag);
    void selectMultipleItems();
    void setEnabled(bool) override;
    // One vote of an object that is enabled or not.
    void setEnabled(bool enabled, int tag);

    void beginReset() override;
    void endReset() override;
    bool isResetting() const override { return m_votes.resetting(); }

    pf::Font* normalFont() const { return m_normalFont.get(); }
    pf::Font* italicFont() const { return m_italicFont.get(); }

protected:
    ZITriPopUpList() = default;
    ZITriPopUpList(const pf::Rect& frame, bool pullsDown)
        : pf::PopUpButton(frame, pullsDown)
    {
    }
    void didInit() override;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    static std::string multipleTitle();
    void showFont(pf::Font*);

    ZITriEnabledVotes m_votes;
    int m_desiredItemIndex{-1}; // -1 no vote, -2 multiple
    pf::Ref<pf::Font> m_italicFont;
    pf::Ref<pf::Font> m_normalFont;
};
