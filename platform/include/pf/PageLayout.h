#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <pf/PrintInfo.h>
#include <pf/Window.h>
#include <string>
#include <vector>

namespace pf {

class Button;
class Matrix;
class PopUpButton;
class TextField;
class View;

// The units the page layout panel shows lengths in. A length in points times the unit's factor is the
// length in that unit.
enum class MeasurementUnit { Inches, Centimeters, Points, Picas };
float measurementFactor(MeasurementUnit);
// The unit named as the user default "NSMeasurementUnit" holds it ("Inches", "Centimeters", "Points",
// "Picas"); picas for any other name and for none, as the default's own documentation says.
MeasurementUnit measurementUnitNamed(std::string_view);
std::string_view measurementUnitName(MeasurementUnit);

// The panel in which the user sets up the paper: its name, size and orientation, shown in the units
// the user picks, with room for an application's accessory view. It reads a print information when
// it is run and writes it back when the user confirms. Subclasses extend the reading, writing and
// picking of units.
//
// On a display the panel is made of controls (the paper, its width and height, the units, the
// orientation, the accessory, Cancel and OK) and takes the person's input until they answer.
// Headless runs have no user: a script plays that part while the panel is up. Each run records what
// the panel showed.
class PageLayout : public Panel {
public:
    static constexpr int OKButton = 1;
    static constexpr int CancelButton = 0;

    // A new panel; shared() is the one the application uses.
    static Ref<PageLayout> make();
    static PageLayout& shared();
    // Installs the shared panel (a subclass of the application's own; null makes a new one at the
    // next use) and answers the one before.
    static Ref<PageLayout> setShared(Ref<PageLayout>);

    PF_CLASS();

    // Runs the panel with the print information (the shared one when none is given): reads it, lets
    // the user change what it shows, and writes it back when the answer is OK. Answers the button.
    int runModal(PrintInfo* = nullptr);
    // The print information of the run under way, or of the last one.
    PrintInfo* printInfo() const { return m_printInfo.get(); }

    View* accessoryView() const { return m_accessory.get(); }
    void setAccessoryView(View*);

    // Shows the print information's paper in the panel.
    virtual void readPrintInfo();
    // Stores what the panel shows into the print information.
    virtual void writePrintInfo();
    // The action of the unit pop-up: the units just picked become the units shown.
    virtual void pickedUnits(Object* sender);
    // The factors of the units shown so far and of the units just picked.
    void convertOldFactor(float& oldFactor, float& newFactor) const;
    MeasurementUnit units() const { return m_units; }

    // What the panel shows, as the user may change it.
    const std::string& paperName() const { return m_paperName; }
    Size paperSize() const { return m_paperSize; }
    PaperOrientation orientation() const { return m_orientation; }
    void setPaperName(std::string_view);
    void setOrientation(PaperOrientation);

    // The user's part in headless runs: given the panel once it shows the print information, the script
    // picks units (pickUnits), changes the fields and answers the button. With no script the panel is
    // cancelled.
    using Script = std::function<int(PageLayout&)>;
    void setScript(Script script) { m_script = std::move(script); }
    // The user's part for panels without a script of their own; a display installs runForPerson.
    // Answers the one it replaces.
    static Script setUserScript(Script);
    // Shows the panel's controls, in front and key, and takes the person's input, in the panel only,
    // until OK or Cancel is clicked or the panel is closed (which cancels, as Escape does). Keys
    // typed ahead of it into another window are its; the keys after its answer stay queued.
    int runForPerson();

    // The controls, made on first use.
    PopUpButton& paperPopUp();
    TextField& widthField();
    TextField& heightField();
    PopUpButton& unitsPopUp();
    Matrix& orientationMatrix();
    Button& okButton();
    Button& cancelButton();
    // Picks the unit in the pop-up, as the user does: the pop-up then sends pickedUnits.
    void pickUnits(MeasurementUnit);

    struct Shown {
        std::string title;
        std::string paperName;
        Size paperSize; // in points
        PaperOrientation orientation;
        MeasurementUnit units;
        bool hasAccessoryView;
    };
    const std::vector<Shown>& shown() const { return m_shown; }

    ~PageLayout() override;

protected:
    PageLayout();

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
    struct Controls;

    Controls& controls();
    void layOut();
    void showPaper();
    // The controls' actions.
    void takePaperName(Object* sender);
    void takeSize(Object* sender);
    void takeOrientation(Object* sender);
    void takeUnits(Object* sender);
    void answer(Object* sender);

    Ref<PrintInfo> m_printInfo;
    Ref<View> m_accessory;
    MeasurementUnit m_units;
    MeasurementUnit m_picked;
    std::string m_paperName;
    Size m_paperSize;
    PaperOrientation m_orientation{PaperOrientation::Portrait};
    Script m_script;
    std::vector<Shown> m_shown;
    std::unique_ptr<Controls> m_controls;
    std::optional<int> m_answer;
};

} // namespace pf
