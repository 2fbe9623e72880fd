#pragma once

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObject.h>
#include <ZeltDraw/ZCGrid.h>
#include <cstdint>
#include <deque>
#include <editledger/CMObjectChangeProtocol.h>
#include <pf/Font.h>
#include <pf/Geometry.h>
#include <pf/Weak.h>
#include <string_view>
#include <unordered_set>
#include <vector>

class ZCCanvasDisplayer;
class ZCDisplayData;
class ZCGraphic;
class ZCGraphicsList;
class ZGObjectIdentifier;

// Raised when the graphics of a canvas cannot all resolve their references.
inline constexpr std::string_view ZCSleepyGraphicsException = "SleepyGraphics";

// The drawing: the top-level graphics in stacking order (index 0 front-most), the grid, the pages,
// the default font for new text, the palette and lock flags, the identifier map, and the display
// data of every view that shows it. The canvas draws nothing: it passes every screen invalidation
// to all its views and tells them when to flush. Views are flipped: the page area runs from (0, 0)
// at the top left.
//
// Made in two phases: pf::make, then an initialiser (read reads the archive and wakes the graphics).
class ZCCanvas : public ZGObject, public CMObjectChangeProtocol, public ZCGridDelegate {
public:
    ZCCanvas();
    ~ZCCanvas() override;

    PF_CLASS();

    // A canvas with every default.
    static pf::Ref<ZCCanvas> canvas();
    // Reads the archive; raises ZCSleepyGraphicsException when the graphics cannot all wake.
    static pf::Ref<ZCCanvas> canvasWithDictionary(const pf::Dictionary&);

    // The identifier map is made from the dictionary's "highestID" first.
    void initWithDictionary(const pf::Dictionary&) override;
    void initWithObjectIdentifier(ZGObjectIdentifier&, const pf::Dictionary&);
    // The designated initialiser. Identifiers in the dictionary resolve in the context map; null or
    // the canvas's own map means the canvas's own.
    virtual void initWithObjectIdentifier(
        ZGObjectIdentifier& map, const pf::Dictionary& dictionary, ZGObjectIdentifier* context);

    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    // Wakes the graphics of the array (or those still queued, for null) until every one is awake.
    void wakeGraphics(const std::vector<pf::Ref<ZCGraphic>>* graphics, ZGObjectIdentifier& map);
    // False only while a wake-up runs and the graphic still waits in its queue.
    bool graphicIsAwake(const ZCGraphic&) const;

    ZGObjectIdentifier& objectIdentifier() const { return *m_objectIdentifier; }
    // Null makes a fresh empty map.
    void setObjectIdentifier(ZGObjectIdentifier*);
    void reassignUniqueID();

    // The graphics. None of these records an undoable change.
    ZCGraphicsList& graphicsList() const { return *m_graphics; }
    void insertGraphic(ZCGraphic&, std::size_t index);
    void addGraphic(ZCGraphic& graphic) { insertGraphic(graphic, 0); }
    void removeGraphic(ZCGraphic&);
    void moveGraphic(ZCGraphic&, std::size_t index);
    void saved();

    // Graphics the current gesture carries along.
    void addDependentGraphic(ZCGraphic*);
    void emptyDependents();
    // Empty until the first addDependentGraphic.
    std::vector<pf::Ref<ZCGraphic>> dependents() const;
    bool hasDependents() const { return m_hasDependents; }

    // Views and screen damage.
    void addDisplayData(ZCDisplayData&);
    void removeDisplayData(ZCDisplayData&);
    const std::vector<pf::Ref<ZCDisplayData>>& displayDataList() const { return m_displayData; }
    ZCCanvasDisplayer* currentDisplayView() const;
    void setCurrentDisplayView(ZCCanvasDisplayer*);
    void invalidateRect(const pf::Rect&);
    void drawInvalid();
    void disableDrawInvalid();
    void reenableDrawInvalid();
    void updateViewSize();
    // Runs updateViewSize once, after the current event, however often it is asked.
    void updateViewSizeEventually();
    void gridDidChange(ZCGrid&) override;

    // Pages and flags. A canvas has at most MaxPages pages each way: on the largest paper offered
    // (1224 points long) that is still within 2^24 points, where a float holds every whole point.
    // The setters take a count beyond it as MaxPages; an archive's is read as 1 (it cannot be right).
    static constexpr int MaxPages = 10000;
    pf::Size pageSize() const { return m_pageSize; }
    void setPageSize(pf::Size);
    int horizontalPages() const { return m_horizontalPages; }
    void setHorizontalPages(int);
    int verticalPages() const { return m_verticalPages; }
    void setVerticalPages(int);
    pf::Rect bounds() const;
    bool isPalette() const { return m_palette; }
    void setPalette(bool palette) { m_palette = palette; }
    bool isLocked() const { return m_locked; }
    void setIsLocked(bool);
    pf::Font* defaultFont() const { return m_defaultFont.get(); }
    void setDefaultFont(pf::Font*);

    // Grid.
    virtual ZCGrid& grid() const { return *m_grid; }
    virtual bool hasOwnGrid() const { return true; }
    pf::Point grid(pf::Point p) const { return grid().grid(p); }
    pf::Point halfGrid(pf::Point p) const { return grid().halfGrid(p); }
    pf::Point gridAll(pf::Point p) const { return grid().gridPoint(p); }
    float gridSpacing() const { return grid().gridSpacing(); }

    // Change support: the source is a canvas or a ZCCanvasSimilarObject.
    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;

    // Find across the graphics with text, in reading order.
    bool checkSpelling(bool spell, pf::Object* text, bool ignoreCase, bool regex, int flags);
    bool replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase, bool regex,
        bool onlySearchSelected);

    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

private:
    template <class F> void eachView(F action) const;
    void takeGraphicsFrom(const ZCGraphicsList& source);

    pf::Ref<ZCGraphicsList> m_graphics;
    std::vector<pf::Ref<ZCDisplayData>> m_displayData;
    pf::Ref<ZGObjectIdentifier> m_objectIdentifier;
    pf::Ref<ZCGrid> m_grid;
    pf::Weak<pf::Object> m_currentViewObject;
    ZCCanvasDisplayer* m_currentView{nullptr};
    bool m_palette{false};
    bool m_locked{false};
    pf::Ref<pf::Font> m_defaultFont;
    pf::Size m_pageSize;
    int m_verticalPages{1};
    int m_horizontalPages{1};
    std::vector<pf::Ref<ZCGraphic>> m_dependents;
    std::unordered_set<const ZCGraphic*> m_dependentIndex;
    bool m_hasDependents{false};
    // The graphics still to wake while a wake-up runs; the front is tried last.
    std::deque<pf::Ref<ZCGraphic>> m_awakeQueue;
    std::unordered_set<const ZCGraphic*> m_waiting;
    bool m_waking{false};
};
