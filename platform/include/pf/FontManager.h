#pragma once

#include <functional>
#include <pf/Font.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class FontPanel;

// The change convertFont() applies: set by the font panel or the font menu before they send
// changeFont: along the responder chain.
struct FontChange {
    enum class Kind {
        None,
        AddTraits,
        RemoveTraits,
        Family,
        Size,
        SizeUp,
        SizeDown,
        Heavier,
        Lighter,
        Replace
    };
    Kind kind{Kind::None};
    FontTraitMask traits{0};
    std::string family{};
    float size{0};
    // Kind::Replace: the font chosen in the panel, whose family, face and size replace the old ones.
    Ref<Font> font{};
};

// The shared font manager: the selected font and whether the selection holds several fonts, the
// enabled state, and the conversions between fonts of the standard families. Applications may install
// a subclass before the first use.
class FontManager : public Object {
public:
    static FontManager& shared();
    using Factory = std::function<Ref<FontManager>()>;
    // Raises the generic exception once the shared manager exists.
    static void setFactory(Factory);

    PF_CLASS();

    // The font panel follows the selected font and the enabled state once it exists.
    Font* selectedFont() const { return m_selectedFont.get(); }
    bool isMultiple() const { return m_isMultiple; }
    virtual void setSelectedFont(Font*, bool isMultiple);

    bool isEnabled() const { return m_isEnabled; }
    virtual void setEnabled(bool);

    // The font panel, made on first use when `create` is set, by the factory when one is installed.
    FontPanel* fontPanel(bool create);
    // Raises the generic exception once the panel exists.
    static void setFontPanelFactory(std::function<Ref<FontPanel>()>);

    // Brings the font panel (made when needed) to the front.
    void orderFrontFontPanel(Object* sender);
    // Makes the choice of the font panel the pending change and sends "changeFont:".
    virtual void modifyFontViaPanel(Object* sender);
    // Sends "changeFont:" along the responder chain with the manager as sender, so that its target
    // converts its fonts with convertFont; false when nobody took it. Font menus set the pending
    // change first.
    bool sendAction();

    const FontChange& pendingChange() const { return m_pendingChange; }
    void setPendingChange(FontChange change) { m_pendingChange = std::move(change); }
    // The font with the pending change applied; the font itself when there is none or nothing fits.
    virtual Ref<Font> convertFont(Font&) const;

    // Each answers the font itself when no font of the family has what is asked.
    Ref<Font> convertFont(Font&, FontTraitMask toHaveTrait) const;
    Ref<Font> convertFontToNotHaveTrait(Font&, FontTraitMask) const;
    Ref<Font> convertFontToFamily(Font&, std::string_view family) const;
    Ref<Font> convertFontToSize(Font&, float size) const;
    Ref<Font> convertWeight(bool heavier, Font&) const;
    // The face of the family closest to the traits and weight; null when the family is unknown.
    Ref<Font> fontWithFamily(std::string_view family, FontTraitMask, int weight, float size) const;

    std::vector<std::string> availableFontFamilies() const;
    std::vector<std::string> availableFonts() const { return Font::availableFonts(); }

    FontManager() = default;

private:
    Ref<Font> m_selectedFont;
    bool m_isMultiple{false};
    bool m_isEnabled{true};
    FontChange m_pendingChange;
};

} // namespace pf
