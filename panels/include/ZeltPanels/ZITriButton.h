#pragma once

#include <ZeltPanels/ZITriStateProtocol.h>
#include <pf/Button.h>
#include <string>

namespace pf {
class Image;
}

// A check-box cell with a third, mixed state: it always keeps the platform's off state and shows
// on and mixed by swapping its images, the mixed one being the library's "ZITriDash".
class ZITriButtonCell : public pf::ButtonCell {
public:
    static constexpr int MixedState = 2;

    PF_CLASS();
    // The dash of the mixed state, from the library's bundle; null when the image is missing.
    static pf::Image* dashImage();

    pf::Ref<pf::Cell> copy() const override;
    void initTextCell(std::string title) override;

    // 0 off, 1 on, any other value mixed; the cell answers the state set last.
    void setState(int) override;
    int state() const override { return m_shownState; }

protected:
    ZITriButtonCell() = default;
    ZITriButtonCell(const ZITriButtonCell&) = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    int m_shownState{pf::OffState};
    bool m_namesTaken{false};
    std::string m_iconName;
    std::string m_altIconName;
};

// A check box that votes: the same state from every object shows it, differing states show the
// dash, and no vote leaves it off.
class ZITriButton : public pf::Button, public ZITriStateProtocol {
public:
    static pf::Ref<ZITriButton> make(const pf::Rect& frame);

    PF_CLASS();
    const pf::Class* cellClass() const override;

    void setState(int) override;
    void setEnabled(bool) override;
    // One vote of an object that is enabled or not.
    void setEnabled(bool enabled, int state);

    void beginReset() override;
    void endReset() override;
    bool isResetting() const override { return m_votes.resetting(); }

protected:
    ZITriButton() = default;
    explicit ZITriButton(const pf::Rect& frame)
        : pf::Button(frame)
    {
    }
    std::string defaultCellTitle() const override { return "Switch"; }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    void voteState(int);

    ZITriEnabledVotes m_votes;
    int m_desiredState{-1}; // -1 no vote yet
};
