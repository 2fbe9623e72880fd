#pragma once

#include <ZeltBase/ZGNibOwner.h>
#include <ZeltPanels/ZIInspector.h>
#include <optional>
#include <string>

namespace pf {
class Matrix;
class View;
} // namespace pf

// An inspector that owns one view, a page of a panel, kept in the interface file named after the
// owner's class and loaded when first needed. The file's window names the page. A view of another
// file connected as the placeholder is replaced by the page when the file loads.
class ZIViewOwner : public ZIInspector, public ZGNibOwner {
public:
    PF_CLASS();

    // The page, loading the interface file first.
    pf::View* view();
    void setView(pf::Object*);
    void setPlaceHolder(pf::Object*);
    // The name set, else the class name.
    std::string name() const;
    void setName(std::string);

    void loadInterfaceFileFrom(pf::Bundle*) override;
    void awakeFromNib();

    std::vector<pf::Ref<ZIInspector>> subinspectorEnumerator() override;
    bool canInspect() override;
    void beginInspection() override;
    // Whether the page is in a window on screen.
    bool isVisible() override;
    // Starts watching the page's window after the first inspection while visible.
    void endInspection() override;
    // Only the page's own registered text controls.
    bool handleTextControl(pf::Object* control) override;

    // Asks the swapper above to show this page.
    void swapIn(pf::Object* sender);

protected:
    ZIViewOwner();

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    void loadIfNeeded();
    void takeNameFromWindow();

    pf::Ref<pf::View> m_view;
    pf::Weak<pf::View> m_placeHolder;
    std::optional<std::string> m_name;
};

// Holds the pages of a panel: shows the current owner's view in place of a proxy view, swaps pages
// when a button of its matrix is pressed (each button's target is a page), enables each button by
// whether its page can inspect and titles the window after the page. The pages are its children.
class ZIViewSwapper : public ZIInspector {
public:
    PF_CLASS();

    pf::Matrix* selectionMatrix() const { return m_selectionMatrix.get(); }
    void setSelectionMatrix(pf::Object*);
    void setProxyView(pf::Object*);
    ZIViewOwner* currentOwner() const { return m_currentOwner.get(); }
    bool setsWindowTitle() const { return m_setsWindowTitle; }
    void setSetsWindowTitle(bool flag) { m_setsWindowTitle = flag; }

    // Shows the page of the selected button.
    void awakeFromNib();
    // The current page's view, else the proxy view.
    pf::View* currentView();
    void swapInViewOwner(ZIViewOwner&);
    // Enables each button by whether its page can inspect.
    void inspect() override;
    // Selects the button of the page, or none.
    void updateSelectionFor(ZIViewOwner&);

protected:
    ZIViewSwapper() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<pf::Matrix> m_selectionMatrix;
    pf::Ref<pf::View> m_proxyView;
    pf::Weak<ZIViewOwner> m_currentOwner;
    bool m_setsWindowTitle{true};
};
