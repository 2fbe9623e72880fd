#pragma once

#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <pf/Weak.h>

class ZITriButton;
class ZITriRadio;
class ZITriTextField;
namespace pf {
class Button;
}

// Edits attachment graphics: shows the attached file's path, chooses the display style (the radio
// cells' tags: 0 picture, 1 icon, 2 button), makes linked files resident copies and links the graphics
// to another file chosen in the open panel. Each command is one change over every inspected graphic,
// locked ones included, titled by the graphics.
//
// Interface file "ZCIAttachmentInspector": outlets shapeMatrix (ZITriRadio), pathField
// (ZITriTextField), attachmentIsResidentButton (ZITriButton) and promptForNewPathButton; actions
// "changeAttachmentShape:", "changeAttachmentIsResident:" and "promptForAttachmentPath:".
class ZCIAttachmentInspector : public ZCICanvasInspector {
public:
    PF_CLASS();

    ZITriRadio* shapeMatrix() const { return m_shapeMatrix.get(); }
    ZITriTextField* pathField() const { return m_pathField.get(); }
    ZITriButton* attachmentIsResidentButton() const { return m_attachmentIsResidentButton.get(); }
    pf::Button* promptForNewPathButton() const { return m_promptForNewPathButton.get(); }

    // Registers the tri-state controls.
    void awakeFromNib();

    // Attachment graphics only.
    pf::Object* inspectableObject(pf::Object& object) override;
    void inspectObject(pf::Object& object) override;
    void endInspection() override;

    void changeAttachmentShape(pf::Object* sender);
    void changeAttachmentIsResident(pf::Object* sender);
    void promptForAttachmentPath(pf::Object* sender);

protected:
    ZCIAttachmentInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    // The graphics the commands change: none once the canvas view they came from is gone.
    std::vector<pf::Ref<ZCGraphic>> commandGraphics() const
    {
        return canChange() ? inspectedGraphics(false) : std::vector<pf::Ref<ZCGraphic>>{};
    }

    pf::Ref<ZITriRadio> m_shapeMatrix;
    pf::Ref<ZITriTextField> m_pathField;
    pf::Ref<ZITriButton> m_attachmentIsResidentButton;
    pf::Ref<pf::Button> m_promptForNewPathButton;
};
