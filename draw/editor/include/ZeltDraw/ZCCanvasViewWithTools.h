#pragma once

#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltPanels/ZIPanelOwner.h>
#include <ZeltShell/ZAColorFontPanel.h>
#include <pf/Matrix.h>
#include <string>

class SHShape;
namespace pf {
class ButtonCell;
class Image;
class MenuItem;
} // namespace pf

// The matrix of tool buttons: each cell's tag is a canvas mode. A tool chosen twice becomes sticky
// and shows its pressed-in icon; the shape tool (tag 3) shows the current default shape.
class ZCCanvasToolsMatrix : public pf::Matrix {
public:
    PF_CLASS();

    // A matrix taking the place of a plain one, with its settings and cells.
    static pf::Ref<ZCCanvasToolsMatrix> fromMatrix(pf::Matrix&);
    void awakeFromNib();
    // The pressed-in icon: the application's image named like the cell's with "P" appended, or one
    // drawn as a white bezel with the icon one point right and down.
    static void createAltIcon(pf::Cell&);

    void mouseDown(pf::Event&) override;
    bool selectCellWithTag(int tag) override;
    void setGraphicsMode(int mode, bool sticky);
    void changeShapeIcon(SHShape&);
    void drawCell(pf::Cell&) override;
    void updateCell(pf::Cell&) override;

    bool isSticky() const { return m_sticky; }
    const std::string& currentShapeName() const { return m_currentShapeName; }
    // The image name of the shape tool's icon for the current shape.
    std::string currentShapeIcon() const;
    static std::string shapeIconName(std::string_view shapeName);
    pf::Image* shapeImage() const { return m_shapeImage.get(); }
    pf::Image* shapeImageP() const { return m_shapeImageP.get(); }

private:
    void preOldCell(pf::Cell*);
    void postOldCell(pf::Cell*);
    void createShapeImages();
    void drawShapeImages();

    bool m_disableSelect{false};
    bool m_disableDrawCell{false};
    std::string m_currentShapeName;
    pf::Ref<pf::Image> m_shapeImage;
    pf::Ref<pf::Image> m_shapeImageP;
    bool m_sticky{false};
};

// The canvas view an application places in its windows: a tools matrix kept in step with the mode
// and the default shape, zoom limits from the user defaults, and the validation of the menu items.
class ZCCanvasViewWithTools : public ZCCanvasView,
                              public ZISelectionFont,
                              public ZASelectionColor,
                              public ZAFontPanelTarget {
public:
    PF_CLASS();

    // Registers "MinZoom" 0.25 and "MaxZoom" 4.0 and reads them; later calls only read.
    static void initializeDefaults();
    static float zoomMin();
    static float zoomMax();
    // A value of 0 or less stores 0.25.
    static void setZoomMin(float);
    static void setZoomMax(float);

    // A plain matrix is replaced in its window by a tools matrix made from it.
    void setTools(pf::Matrix*);
    pf::Matrix* tools() const { return m_tools.get(); }
    void changeMode(pf::Object* sender);
    void changeFontColor(pf::Object* sender);
    // The font (colour) of the first selected graphic that tells one, itself or through the text it
    // carries; several when a graphic tells several or a later one tells another. No font, or black,
    // when none tells.
    pf::Font* selFontIsMultiple(bool& isMultiple) override;
    pf::Ref<pf::Color> selColorIsMultiple(bool& isMultiple) override;
    // One Set of the font panel, colour and font of the selected texts, is one undo step.
    void applyFontPanel(const std::function<void()>& apply) override;

    float cvWillZoomTo(ZCCanvasView&, float requested) override;
    void cvDidZoom(ZCCanvasView&) override;
    bool cvModeWillChangeTo(ZCCanvasView&, int) override { return true; }
    void cvModeDidChangeTo(ZCCanvasView&, int mode, bool sticky) override;
    // The tools follow the default shape unless a delegate takes the message.
    void notifyDelegateDefaultShapeDidChange() override;

    int selectedUnlockedCount() const;
    int selectedGroupsCount() const;
    bool canBringToFront() const;
    bool canSendToBack() const;
    bool canGroup() const { return selectedUnlockedCount() > 1; }
    bool canUngroup() const { return selectedUnlockedCount() > 0 && selectedGroupsCount() > 0; }
    bool canLock() const { return selectedUnlockedCount() > 0; }
    bool canUnlock() const;
    bool canAlign() const;
    bool validateMenuItem(pf::MenuItem*);

protected:
    ZCCanvasViewWithTools() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
    pf::Ref<pf::Matrix> m_tools;
};
