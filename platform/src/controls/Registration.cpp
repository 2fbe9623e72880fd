/*
 * Defines the control, cell and panel classes by calling their classObject() functions, then
 * attaches what spans several of them: a container key for interface files, and methods on
 * Application and FontManager that lead to the shared panels. It does this once, however often it
 * is called.
 */
#include <pf/Application.h>
#include <pf/Box.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/ColorPanel.h>
#include <pf/ColorWell.h>
#include <pf/FontManager.h>
#include <pf/FontPanel.h>
#include <pf/Form.h>
#include <pf/InterfaceLoader.h>
#include <pf/OpenPanel.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>
#include <pf/Text.h>
#include <pf/TextField.h>

namespace pf {

void registerControlClasses()
{
    // The flag is set before any class is defined, so a nested call returns at once and no method
    // is added a second time.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Controls edit through the windows' field editors, which the text class provides.
    Text::classObject();
    Cell::classObject();
    ButtonCell::classObject();
    TextFieldCell::classObject();
    FormCell::classObject();
    SliderCell::classObject();
    Control::classObject();
    Button::classObject();
    Matrix::classObject();
    Form::classObject();
    TextField::classObject();
    Slider::classObject();
    PopUpButton::classObject();
    ColorWell::classObject();
    Box::classObject();
    ColorPanel::classObject();
    FontPanel::classObject();
    SavePanel::classObject();
    OpenPanel::classObject();
    addInterfaceContainerKey("cells", "addCell:");
    // The action receives the sender as its first argument and passes it on to the shared panel;
    // it has no result, hence the null return.
    Application::classObject().addMethod(
        "orderFrontColorPanel:", [](Object&, Object* sender, Object*) -> Ref<Object> {
            ColorPanel::shared().orderFrontColorPanel(sender);
            return nullptr;
        });
    Class& fontManager = FontManager::classObject();
    fontManager.addMethod("orderFrontFontPanel:", &FontManager::orderFrontFontPanel);
    fontManager.addMethod("modifyFontViaPanel:", &FontManager::modifyFontViaPanel);
}

} // namespace pf
