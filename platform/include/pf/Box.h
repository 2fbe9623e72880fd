#pragma once

#include <pf/ScrollView.h>
#include <pf/View.h>
#include <string>

namespace pf {

// A view that groups others: a border, a title at its top, and a content view that fills the rest
// (inside the margins) and holds the grouped views.
class Box : public View {
public:
    static Ref<Box> make(const Rect& frame);

    PF_CLASS();

    View* contentView() const { return m_contentView.get(); }
    // The view takes the place of the content view and its frame.
    void setContentView(View*);
    const std::string& title() const { return m_title; }
    void setTitle(std::string);
    BorderType borderType() const { return m_borderType; }
    void setBorderType(BorderType);
    Size contentViewMargins() const { return m_margins; }
    void setContentViewMargins(Size);

    void setFrame(const Rect&) override;
    void drawRect(const Rect&) override;

protected:
    Box();
    explicit Box(const Rect& frame);
    void didInit() override;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    Rect contentFrame() const;
    void layOut();

    Ref<View> m_contentView;
    std::string m_title;
    BorderType m_borderType{BorderType::Groove};
    Size m_margins{5, 5};
};

} // namespace pf
