#pragma once

#include <ZeltDraw/ZCText.h>
#include <functional>
#include <pf/Window.h>

// While this lives, windows edit text with the canvas's own field editor, as the host's windows do,
// so that typing is recorded as a person's is; the editor the program had before comes back after.
class CanvasFieldEditor {
public:
    CanvasFieldEditor()
        : m_previous(
            pf::Window::setFieldEditorFactory([] { return pf::Ref<pf::View>(ZCText::makeFieldEditor()); }))
    {
    }
    ~CanvasFieldEditor() { pf::Window::setFieldEditorFactory(std::move(m_previous)); }
    CanvasFieldEditor(const CanvasFieldEditor&) = delete;
    CanvasFieldEditor& operator=(const CanvasFieldEditor&) = delete;

private:
    std::function<pf::Ref<pf::View>()> m_previous;
};
