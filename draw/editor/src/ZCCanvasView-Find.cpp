#include "EditorSupport.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicCursor.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCTextThing.h>
#include <algorithm>
#include <any>
#include <editledger/CMChange.h>
#include <editledger/CMChangeScope.h>
#include <optional>
#include <pf/String.h>
#include <pf/Weak.h>

namespace {

constexpr int Forward = 1;
constexpr int ToEnd = 2;
constexpr int FromStart = 4;

// The graphics with text in reading order (top to bottom, then left to right, by the rectangle
// the direction reads), sorted once per search.
std::vector<ZCGraphic*> textGraphicsInReadingOrder(ZCCanvas& canvas, bool forward)
{
    struct Candidate {
        float y;
        float x;
        ZCGraphic* graphic;
    };
    std::vector<Candidate> candidates;
    pf::Rect area = canvas.bounds();
    ZCGraphicCursor cursor(canvas.graphicsList().array());
    for (ZCGraphic* g = cursor.firstObject(); g; g = cursor.nextObject()) {
        if (!g->willSelectText() || !ZCGraphicsList::graphicHasText(*g))
            continue;
        std::optional<pf::Rect> reading;
        if (auto* findable = dynamic_cast<ZCFindable*>(g))
            reading = findable->readingRect();
        pf::Rect r = reading ? *reading : forward ? g->frameBounds() : g->bounds();
        if (pf::intersectsRect(r, area))
            candidates.push_back({r.origin.y, r.origin.x, g});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    std::vector<ZCGraphic*> order;
    order.reserve(candidates.size());
    for (const Candidate& c : candidates)
        order.push_back(c.graphic);
    if (!forward)
        std::reverse(order.begin(), order.end());
    return order;
}

// What a replace-all changed in the texts it was not editing, each text as it was before and
// after; undo and redo put the texts back as they were, frames fitted to them included.
class ReplaceAllChange final : public CMChange {
public:
    struct Replaced {
        pf::Weak<ZCTextThing> text;
        std::any before;
        std::any after;
    };
    explicit ReplaceAllChange(std::vector<Replaced> replaced)
        : m_replaced(std::move(replaced))
    {
        setUndoChangeName(pf::localized("Undo Replace All"), pf::localized("Redo Replace All"));
    }
    void undoChange() override
    {
        for (const Replaced& r : m_replaced)
            if (pf::Ref<ZCTextThing> text = r.text.get())
                text->restoreEditedState(r.before);
        CMChange::undoChange();
    }
    void redoChange() override
    {
        for (const Replaced& r : m_replaced)
            if (pf::Ref<ZCTextThing> text = r.text.get())
                text->restoreEditedState(r.after);
        CMChange::redoChange();
    }

private:
    std::vector<Replaced> m_replaced;
};

} // namespace

// The view picks the graphics and their order; each graphic searches its own text. The walk runs
// from its start to its end graphic once, without wrapping, and stops at the first graphic that
// finds.
bool ZCCanvasView::checkSpelling(bool spell, pf::Object* text, bool ignoreCase, bool regex, int flags)
{
    if ((flags & ToEnd) && (flags & FromStart)) {
        if (checkSpelling(spell, text, ignoreCase, regex, flags & ~FromStart))
            return true;
        return checkSpelling(spell, text, ignoreCase, regex, flags & ~ToEnd);
    }
    ZCCanvas* c = canvas();
    if (!c)
        return false;
    bool forward = flags & Forward;
    std::vector<ZCGraphic*> order = textGraphicsInReadingOrder(*c, forward);
    if (order.empty())
        return false;
    std::size_t from = 0;
    std::size_t end = order.size() - 1;
    if (flags & (ToEnd | FromStart)) {
        ZCGraphic* current = editedTextGraphic();
        if (!current && !m_slist.empty())
            current = m_slist.front().get();
        std::size_t at = 0;
        if (current) {
            auto found = std::find(order.begin(), order.end(), current);
            if (found != order.end()) {
                at = static_cast<std::size_t>(found - order.begin());
            } else {
                // Without text of its own: the next graphic with text after it in reading order.
                pf::Rect r = forward ? current->frameBounds() : current->bounds();
                at = order.size();
                for (std::size_t i = 0; i < order.size(); ++i) {
                    pf::Rect o = forward ? order[i]->frameBounds() : order[i]->bounds();
                    bool after = forward
                        ? (o.origin.y > r.origin.y || (o.origin.y == r.origin.y && o.origin.x > r.origin.x))
                        : (o.origin.y < r.origin.y || (o.origin.y == r.origin.y && o.origin.x < r.origin.x));
                    if (after) {
                        at = i;
                        break;
                    }
                }
            }
        }
        if (flags & ToEnd) {
            if (at >= order.size())
                return false;
            from = at;
        } else if (at < order.size()) {
            end = at;
        }
    }
    for (std::size_t i = from; i <= end; ++i) {
        ZCGraphic* g = order[i];
        pf::Ref<ZCGraphic> keep(g);
        int askFlags = i == end ? flags : (i == from && (flags & ToEnd)) ? flags : (flags & Forward);
        auto* findable = dynamic_cast<ZCFindable*>(g);
        if (findable && findable->checkSpelling(spell, text, ignoreCase, regex, askFlags))
            return true;
    }
    return false;
}

bool ZCCanvasView::checkSpelling(
    bool spell, std::string_view text, bool ignoreCase, bool regex, std::int32_t flags)
{
    pf::Ref<pf::String> string = pf::String::make(std::string(text));
    return checkSpelling(spell, string.get(), ignoreCase, regex, static_cast<int>(flags));
}

// True when any graphic replaced something; an empty pattern replaces nothing.
bool ZCCanvasView::replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase,
    bool regex, bool onlySearchSelected)
{
    ZCCanvas* c = canvas();
    if (!c || pattern.empty())
        return false;
    std::vector<pf::Ref<ZCGraphic>> graphics = onlySearchSelected ? m_slist : c->graphicsList().array();
    bool replaced = false;
    // A text being edited records its replacements in the field editor's own undo.
    std::vector<ReplaceAllChange::Replaced> recorded;
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        auto* findable = dynamic_cast<ZCFindable*>(g.get());
        if (!findable)
            continue;
        ZCTextThing* text = ZCGraphicText(*g);
        std::any before = text && !text->isEditing() ? text->editedState() : std::any();
        if (!findable->replaceAll(pattern, replacement, ignoreCase, regex, onlySearchSelected))
            continue;
        replaced = true;
        if (before.has_value())
            recorded.push_back({text, std::move(before), text->editedState()});
    }
    if (!recorded.empty()) {
        pf::Ref change = pf::make<ReplaceAllChange>(std::move(recorded));
        CMChangeScope scope(*change, this);
        scope.end();
    }
    return replaced;
}
