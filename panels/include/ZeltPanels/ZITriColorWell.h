#pragma once

#include <ZeltPanels/ZITriStateProtocol.h>
#include <pf/ColorWell.h>
#include <string>

namespace pf {
class Font;
}

// A colour well that votes: one colour from every object shows it, differing colours draw the word
// "Multiple" (or "Mult" when the well is narrow) over the colour it keeps underneath, and no vote
// leaves it white and disabled. Its actions stay quiet while an inspection sets its colour and while
// the mouse is down in it.
class ZITriColorWell : public pf::ColorWell, public ZITriStateProtocol {
public:
    static pf::Ref<ZITriColorWell> make(const pf::Rect& frame);

    PF_CLASS();

    void setColor(pf::Color&) override;
    void setEnabled(bool) override;

    void beginReset() override;
    void endReset() override;
    bool isResetting() const override { return m_votes.resetting(); }

    void setDisplayMultiple(bool flag) { m_displayMultiple = flag; }
    bool isDisplayingMultiple() const { return m_displayMultiple; }
    // Chooses and measures the text of the multiple display.
    void calculateStringSize();
    const std::string& message() const { return m_message; }
    pf::Font* messageFont() const { return m_font.get(); }
    pf::Size stringSize() const { return m_stringSize; }

    void drawWellInside(const pf::Rect&) override;
    void mouseDown(pf::Event&) override;
    bool sendAction(std::optional<pf::Selector> action, pf::Object* target) override;
    using pf::ColorWell::sendAction;
    void runColorPanel(pf::Object* sender);
    bool performDragOperation(pf::DraggingInfo&) override;

protected:
    ZITriColorWell() = default;
    explicit ZITriColorWell(const pf::Rect& frame)
        : pf::ColorWell(frame)
    {
    }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    ZITriEnabledVotes m_votes;
    bool m_notNowDammit{false};
    pf::Ref<pf::Color> m_desiredColor;
    int m_numberOfUniqueColors{0};
    bool m_displayMultiple{false};
    pf::Size m_stringSize{};
    std::string m_message;
    bool m_disableSendAction{false};
    pf::Ref<pf::Font> m_font;
};
