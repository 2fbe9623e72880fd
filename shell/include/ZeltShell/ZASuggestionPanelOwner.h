#pragma once

#include <ZeltBase/ZGNibOwner.h>
#include <array>
#include <pf/Object.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>

namespace pf {
class Form;
class Panel;
class Window;
} // namespace pf

// The panel with which the user writes to the application's makers: a form of the user's identity,
// kept in the global defaults for every application, and the support address; its button opens a
// new message in the mail program, addressed and with a prepared body, for the user to finish there.
// One per application, its shared instance.
class ZASuggestionPanelOwner : public pf::Object, public ZGNibOwner {
public:
    // The identity fields, in the order of identityKeys.
    enum Field { Name, Company, Address1, Address2, City, State, PostalCode, Country, Telephone, Email };
    static constexpr std::array<std::string_view, 10> identityKeys = {"IDName", "IDCompany", "IDAddress1",
        "IDAddress2", "IDCity", "IDState", "IDPostalCode", "IDCountry", "IDTelephone", "IDEmail"};

    ZASuggestionPanelOwner();

    PF_CLASS();

    // A default's key as the application names it (the main bundle's table "defaults").
    static std::string defaultsKey(std::string_view key);
    // The address suggestions go to, stored under "PathToUs" when the owner is made.
    static std::string supportAddress();

    std::string interfaceFileName() const override { return "ZASuggestionPanel"; }
    void awakeFromNib();

    void orderFront(pf::Object* sender);
    void makeKeyAndOrderFront(pf::Object* sender);
    void orderOut(pf::Object* sender);
    bool isVisible() const;
    // A hook; does nothing.
    virtual void updateControls() { }
    bool windowShouldClose(pf::Object*) { return true; }
    // Opens the message in the mail program; the action of the panel's button.
    void editInNeXTmail(pf::Object* sender);

    // Outlets.
    void setPanel(pf::Window*);
    pf::Window* panel() const { return m_panel.get(); }
    void setTopForm(pf::Form*);
    void setField(Field, pf::Object* field);
    pf::Object* field(Field field) const { return m_fields[field].get(); }
    void setPathToUsField(pf::Object* field) { m_pathToUsField = field; }
    pf::Object* pathToUsField() const { return m_pathToUsField.get(); }
    void setEditInNeXTmailButton(pf::Object* button) { m_button = button; }

    // The text of a form cell or a control; "" for anything else.
    static std::string stringOf(const pf::Object*);
    static void setStringOf(pf::Object*, std::string);
    // The message body made from the fields, and the subject.
    std::string composeBody(const std::string& platformVersion) const;
    static std::string subject();

private:
    void orderIn();
    void saveIdentity();

    pf::Ref<pf::Window> m_panel;
    pf::Ref<pf::Form> m_topForm;
    std::array<pf::Ref<pf::Object>, 10> m_fields;
    pf::Ref<pf::Object> m_pathToUsField;
    pf::Ref<pf::Object> m_button;
};
