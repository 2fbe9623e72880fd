#pragma once

#include <ZeltPanels/ZIPanelOwner.h>
#include <ZeltPanels/ZIViewOwner.h>
#include <string>

namespace pf {
class Font;
class View;
} // namespace pf

// The preferences panel of an application built on the documents: loaded from the host's
// interface file "Preferences", its pages swapped by the view swapper. The panel and its pages
// refresh themselves when shown and take no part in the coalesced inspector updates.
class ZDPreferencePanel : public ZIPanelOwner {
public:
    PF_CLASS();
    static pf::Ref<ZDPreferencePanel> make() { return pf::make<ZDPreferencePanel>(); }

    std::string interfaceFileName() const override { return "Preferences"; }
    bool wantsUpdates() const override { return false; }
    // Centres the panel, shows it up to date and makes it key.
    void showPanel(pf::Object* sender);

    pf::Object* swapper() const { return m_swapper.get(); }

private:
    pf::Ref<pf::Object> m_swapper;
};

// Launch behaviour, backups, hiding on automatic launch and Emacs key bindings. The check boxes
// (a matrix or single buttons) carry the tags 0 hide on automatic launch, 1 create backups and 2
// Emacs key bindings; the launch radio 0 new document, 1 reopen the remembered ones, 2 neither.
class ZDPApplication : public ZIViewOwner {
public:
    PF_CLASS();
    static pf::Ref<ZDPApplication> make() { return pf::make<ZDPApplication>(); }

    bool wantsUpdates() const override { return false; }
    void inspect() override;
    void takeBoolFrom(pf::Object* sender);
    void takeLaunchBehaviorFrom(pf::Object* sender);
    // The radio tag the settings stand for.
    static int launchBehaviorTag();

private:
    pf::Ref<pf::Object> m_hideOnAutoLaunchCheck;
    pf::Ref<pf::Object> m_createBackupsCheck;
    pf::Ref<pf::Object> m_launchBehaviorRadio;
    pf::Ref<pf::Object> m_useEmacsCheck;
};

// The template of new documents and the default font. The matrix has tag 0 for plain new documents
// (the settings view shows) and 1 for documents from the template (the template view shows).
class ZDPTemplate : public ZIViewOwner {
public:
    PF_CLASS();
    static pf::Ref<ZDPTemplate> make() { return pf::make<ZDPTemplate>(); }

    // "NXFont" and "NXFontSize": a size below 1 reads as 12; an unknown name gives the user font.
    static pf::Ref<pf::Font> defaultFont();
    static void setDefaultFont(const pf::Font&);

    bool wantsUpdates() const override { return false; }
    void loadInterfaceFileFrom(pf::Bundle*) override;
    void inspect() override;
    // Asks for a template file, then updates.
    void setTemplate(pf::Object* sender);
    void matrixAction(pf::Object* sender);
    void setFont(pf::Object* sender);

    void setSubSwapPlaceHolder(pf::Object* view);
    void setSettingsView(pf::Object* view);
    void setTemplateView(pf::Object* view);

    // The sub-view on screen; null before the interface file is loaded.
    pf::View* shownSubview() const { return m_shown.get(); }

private:
    void queryTemplate();
    // Puts the view in place of the one shown, and draws it.
    void show(pf::View&);
    void selectTag(int tag);

    pf::Ref<pf::Object> m_templateButton;
    pf::Ref<pf::Object> m_templateMatrix;
    pf::Ref<pf::Object> m_templateField;
    pf::Ref<pf::Object> m_orientationMatrix;
    pf::Ref<pf::Object> m_fontNameField;
    pf::Ref<pf::View> m_subSwapPlaceHolder;
    pf::Ref<pf::View> m_settingsView;
    pf::Ref<pf::View> m_templateView;
    pf::Weak<pf::View> m_shown;
    std::string m_templateFile;
};
