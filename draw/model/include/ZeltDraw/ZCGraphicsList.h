#pragma once

#include <ZeltBase/ZGObject.h>
#include <cstdint>
#include <map>
#include <optional>
#include <pf/Geometry.h>
#include <string_view>
#include <unordered_map>
#include <vector>

class ZCGraphic;

// Graphics that answer the canvas-wide find adopt this; the canvas and the list find them by it.
class ZCFindable {
public:
    // Searches the graphic's text; answers whether a match was found. Flags: 1 forward, 2 the part
    // ahead of the selection, 4 the part behind it.
    virtual bool checkSpelling(bool spell, pf::Object* text, bool ignoreCase, bool regex, int flags) = 0;
    virtual bool replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase,
        bool regex, bool onlySearchSelected)
        = 0;
    // A labelled line without a label has no text to find.
    virtual bool hasFindableText() const { return true; }
    // The rectangle whose origin places the graphic in reading order; nothing for the graphic's frame
    // (its frameBounds going forward, its bounds going backward).
    virtual std::optional<pf::Rect> readingRect() const { return std::nullopt; }

protected:
    ~ZCFindable() = default;
};

// The top-level graphics of a canvas in stacking order (index 0 is the front-most), with a table
// from identifier to graphic that also covers every graphic inside a group. Identifiers are taken
// when a graphic enters; reidentify() follows a graphic whose identifier changed while in the list.
class ZCGraphicsList : public ZGObject {
public:
    ZCGraphicsList() = default;
    explicit ZCGraphicsList(std::size_t capacity) { m_list.reserve(capacity); }
    ~ZCGraphicsList() override;

    PF_CLASS();

    std::size_t count() const { return m_list.size(); }
    // Raises the range exception past the end.
    ZCGraphic& objectAtIndex(std::size_t) const;
    // pf::NotFound when absent.
    std::size_t indexOfObject(const ZCGraphic&) const;
    bool containsObject(const ZCGraphic& graphic) const;
    const std::vector<pf::Ref<ZCGraphic>>& array() const { return m_list; }
    auto begin() const { return m_list.begin(); }
    auto end() const { return m_list.end(); }
    // Back to front: the order the views draw in.
    auto rbegin() const { return m_list.rbegin(); }
    auto rend() const { return m_list.rend(); }

    // Null for an unknown identifier.
    ZCGraphic* graphicWithID(std::int32_t identifier) const;

    void addObject(ZCGraphic&);
    // Raises the range exception past the count.
    void insertObject(ZCGraphic&, std::size_t index);
    // The graphics in their order from the index on, in one move of the list.
    void insertObjects(const std::vector<pf::Ref<ZCGraphic>>&, std::size_t index);
    // Removes every occurrence.
    void removeObject(const ZCGraphic&);
    void removeObjectAtIndex(std::size_t index);
    void removeAllObjects();
    // Moves the table entry of a graphic in the list (or inside one of its groups) from its old
    // identifier to its current one.
    void reidentify(ZCGraphic&, std::int32_t oldIdentifier);

    // The neighbour in stacking order, cyclic; null in a list of one. Raises the range exception
    // for a graphic not in the list.
    ZCGraphic* nextGraphic(const ZCGraphic&) const;
    ZCGraphic* previousGraphic(const ZCGraphic&) const;

    static bool graphicHasText(const ZCGraphic&);
    // Reading order: top to bottom, then left to right, over every graphic of the table; cyclic.
    ZCGraphic* nextGraphicWithText(const ZCGraphic* current) const;
    ZCGraphic* previousGraphicWithText(const ZCGraphic* current) const;
    ZCGraphic* firstGraphicWithText() const { return nextGraphicWithText(nullptr); }
    ZCGraphic* lastGraphicWithText() const { return previousGraphicWithText(nullptr); }

    std::string description() const override;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

private:
    // The list's own bookkeeping, then the table's, which also takes group members.
    void enter(ZCGraphic&);
    void leave(const ZCGraphic&);
    void enterTable(ZCGraphic&);
    void leaveTable(const ZCGraphic&);

    std::vector<pf::Ref<ZCGraphic>> m_list;
    // How often each graphic stands in the list, so that asking needs no walk.
    std::unordered_map<const ZCGraphic*, std::size_t> m_occurrences;
    // Walked in identifier order.
    std::map<std::int32_t, pf::Ref<ZCGraphic>> m_table;
};
