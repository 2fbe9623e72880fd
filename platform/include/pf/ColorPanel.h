#pragma once

#include <memory>
#include <pf/Window.h>
#include <vector>

namespace pf {

class Color;
class ColorWell;

// The shared colour panel, in which the user picks colours: swatches of common colours, sliders of
// hue, saturation and brightness and of red, green and blue, and a field for the colour in hex
// ("#RRGGBB"), around a sample of the colour. Tests and hosts may also play the user through
// pickColor. A colour the user picks goes to the active colour wells, or, when none is active, along
// the responder chain as "changeColor:" with the panel as sender. A continuous panel passes colours on
// while the user is still choosing (dragging a slider); the colour at the end always goes.
//
// The application answers "orderFrontColorPanel:" by bringing the shared panel to the front.
class ColorPanel : public Panel {
public:
    static ColorPanel& shared();
    static bool sharedExists();

    PF_CLASS();

    Color& color() const { return *m_color; }
    // Shows the colour; passes nothing on.
    void setColor(Color&);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool flag) { m_continuous = flag; }

    // The user picks a colour: `final` is false while the user is still dragging through colours.
    void pickColor(Color&, bool final = true);

    // The wells connected to the panel, in the order they were activated.
    std::vector<ColorWell*> activeWells() const;

    void orderFrontColorPanel(Object* sender);

    ~ColorPanel() override;

protected:
    ColorPanel();

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
    friend class ColorWell;

    void wellActivated(ColorWell&, bool exclusive);
    void wellDeactivated(ColorWell&);

    // The panel's own controls, made with the shared panel.
    struct Controls;
    void makeControls();
    // The controls show the colour; those of one slider group (0 hue, saturation and brightness;
    // 1 red, green and blue) stay as the user set them.
    void showColor(int keptGroup = -1);
    // Actions of the sliders and the hex field.
    void takeComponentFrom(Object* sender);
    void takeHexFrom(Object* sender);
    void pickColor(Color&, bool final, int keptGroup);

    Ref<Color> m_color;
    std::unique_ptr<Controls> m_controls;
    std::vector<Weak<ColorWell>> m_activeWells;
    bool m_continuous{true};
};

} // namespace pf
