/*
 * Gives model tests a canvas and small recording classes around it. ModelTest registers the
 * classes, creates the canvas and makes graphics for it; StandInView attaches itself to that
 * canvas through display data and gathers the damage reported to it until a flush. The graphic
 * subclasses each define their runtime class on first use, and tests read the public fields to see
 * what was called. StandInLink's log is static and shared by its instances, so the fixture empties
 * it for each test.
 */
#pragma once

// Stand-ins for what the model meets in the editor and in the graphic classes built on it: a view
// that shows a canvas and records what it is told, a group, a text graphic that answers find, and a
// vertex that attaches lines.

#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/Registration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <gtest/gtest.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <string>
#include <vector>

// Collects damage and flushes it as the editor's views do, one rectangle per flush.
class StandInView final : public pf::Object, public ZCCanvasDisplayer {
public:
    static pf::Ref<StandInView> showing(ZCCanvas& canvas)
    {
        // The view owns its display data, and the data is told about the view before the canvas
        // gets it. The caller has to hold on to the returned reference.
        pf::Ref<StandInView> view = pf::make<StandInView>();
        view->m_canvas = &canvas;
        view->data = pf::make<ZCDisplayData>();
        view->data->setDisplayView(view.get());
        canvas.addDisplayData(*view->data);
        return view;
    }

    pf::Object& displayerObject() override { return *this; }
    ZCCanvas* displayedCanvas() const override { return m_canvas.get(); }
    void doInvalidateRect(const pf::Rect& r) override
    {
        // Damage grows into one enclosing rectangle: (0, 0, 10, 10) and (20, 0, 10, 10) become (0,
        // 0, 30, 10).
        pending = hasPending ? pf::unionRect(pending, r) : r;
        hasPending = true;
    }
    void doDrawInvalid() override
    {
        // While drawing is disabled the damage stays pending. Reenabling does not flush it; that
        // takes another call of this method.
        if (disabled == 0 && hasPending && !pf::isEmptyRect(pending)) {
            flushed.push_back(pending);
            hasPending = false;
        }
    }
    // A counter rather than a flag, so nested disabling holds until the outermost call is undone.
    void doDisableDrawInvalid() override { ++disabled; }
    void doReenableDrawInvalid() override { --disabled; }
    // The pointers in `removed` do not own the graphics; they serve for comparing identity.
    void doRemoveGraphic(ZCGraphic& g) override { removed.push_back(&g); }
    float zoom() const override { return zoomFactor; }
    // Tests set both `visible` and `hasVisible`; otherwise the answer of the base class stands.
    pf::Rect visibleRect() const override { return hasVisible ? visible : ZCCanvasDisplayer::visibleRect(); }
    void setFrameSize(pf::Size size) override { frameSizes.push_back(size); }
    void zoomTo(float factor) override { zoomedTo.push_back(factor); }
    // Clearing `takes` refuses any factor, while leaving it set still lets the base class refuse
    // one.
    bool takesZoom(float factor) override { return takes && ZCCanvasDisplayer::takesZoom(factor); }
    void cvGridInspectorUpdate(pf::Object&) override { ++ownGridInspectorUpdates; }
    pf::Object* delegate() const override { return viewDelegate.get(); }
    void cvInspectorUpdate(pf::Object&) override { ++ownInspectorUpdates; }

    pf::Ref<ZCDisplayData> data;
    pf::Rect pending;
    bool hasPending{false};
    std::vector<pf::Rect> flushed;
    std::vector<ZCGraphic*> removed;
    int disabled{0};
    float zoomFactor{1};
    pf::Ref<pf::Object> viewDelegate;
    // Counts updates sent to the view itself, as opposed to those its delegate receives.
    int ownInspectorUpdates{0};
    int ownGridInspectorUpdates{0};
    std::vector<pf::Size> frameSizes;
    std::vector<float> zoomedTo;
    bool takes{true};
    pf::Rect visible;
    bool hasVisible{false};

private:
    // Weak, so the view does not keep the canvas alive.
    pf::Weak<ZCCanvas> m_canvas;
};

class InspectorDelegate final : public pf::Object, public ZCCanvasViewDelegate {
public:
    void cvInspectorUpdate(pf::Object& view) override { updates.push_back(&view); }
    std::vector<pf::Object*> updates;
};

class StandInGroup final : public ZCGraphic {
public:
    PF_CLASS();
    // Points into the group itself, so the result is valid only as long as the group, and later
    // changes to `components` show through it.
    const std::vector<pf::Ref<ZCGraphic>>* groupComponents() const override { return &components; }
    std::vector<pf::Ref<ZCGraphic>> components;
};

// Being inline, this function has one static in the whole program, so test files that include the
// header share a single class definition.
inline pf::Class& StandInGroup::classObject()
{
    static pf::Class& defined = pf::Class::define<StandInGroup>("StandInGroup", ZCGraphic::classObject());
    return defined;
}

// Text that the canvas-wide find asks; it records every question and answers `answer`.
class StandInText final : public ZCGraphic, public ZCFindable {
public:
    PF_CLASS();
    bool willSelectText() const override { return true; }
    bool checkSpelling(bool, pf::Object*, bool, bool, int flags) override
    {
        // Just the flags are kept. replaceAll gives the same answer but leaves no trace in
        // `asked`.
        asked.push_back(flags);
        return answer;
    }
    bool replaceAll(std::string_view, std::string_view, bool, bool, bool) override { return answer; }
    bool hasFindableText() const override { return hasText; }
    std::vector<int> asked;
    bool answer{false};
    bool hasText{true};
};

inline pf::Class& StandInText::classObject()
{
    static pf::Class& defined = pf::Class::define<StandInText>("StandInText", ZCGraphic::classObject());
    return defined;
}

// A vertex of a line: it records the gesture messages its graphic sends.
class StandInVertex final : public ZCGraphic, public ZCAttachedVertex {
public:
    PF_CLASS();
    // These two override nothing; they are reached by name, through the addMethod calls in
    // classObject.
    void graphicWillMove() { heard.push_back("graphicWillMove"); }
    void graphicEndedMove() { heard.push_back("graphicEndedMove"); }

    float position() const override { return at; }
    ZCGraphic* ownerLine() const override { return line.get(); }
    ZCGraphic* graphicForSlope() const override { return other.get(); }
    void setPoint(pf::Point p) override { moveTo(p); }
    // Both ways of attaching store into `attached`, without owning the graphic, so the last call
    // wins and a test cannot tell them apart.
    void setGraphic(ZCGraphic* g) override { attached = g; }
    void attachToGraphic(ZCGraphic& g) override { attached = &g; }

    float at{-1};
    pf::Ref<ZCGraphic> line;
    pf::Ref<ZCGraphic> other;
    ZCGraphic* attached{nullptr};
    std::vector<std::string> heard;
};

inline pf::Class& StandInVertex::classObject()
{
    // The methods are added inside the initialiser of the static, so it happens once and no caller
    // gets the class without them.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<StandInVertex>("StandInVertex", ZCGraphic::classObject());
        c.addMethod("graphicWillMove", &StandInVertex::graphicWillMove);
        c.addMethod("graphicEndedMove", &StandInVertex::graphicEndedMove);
        return c;
    }();
    return defined;
}

// A graphic of a registered type of its own, for archives.
class StandInPlain final : public ZCGraphic {
public:
    PF_CLASS();
};

inline pf::Class& StandInPlain::classObject()
{
    static pf::Class& defined = pf::Class::define<StandInPlain>("StandInPlain", ZCGraphic::classObject());
    return defined;
}

// Refers to another graphic by identifier, as lines and vertices do: it wakes once its target has
// been registered and is awake. Every call is noted in `wakeLog` as "<id>+" or "<id>-".
class StandInLink final : public ZCGraphic {
public:
    PF_CLASS();

    using ZCGraphic::initWithCanvas;
    // Declaring this overload would hide the base's other ones, hence the using line above. An
    // identifier of 0 means no target, and archiveDictionary writes with the same default.
    void initWithCanvas(ZCCanvas* c, bool assign, const pf::Dictionary& d) override
    {
        ZCGraphic::initWithCanvas(c, assign, d);
        targetID = intForKey(d, "target", 0);
    }
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override
    {
        pf::Ref<pf::MutableDictionary> d = ZCGraphic::archiveDictionary();
        setInt(*d, targetID, "target", 0);
        return d;
    }
    bool awakeWithIdentifier(ZGObjectIdentifier& map) override
    {
        // Three outcomes: without an identifier the link wakes with a null target; with one that
        // is unknown, no graphic or still asleep it answers false and leaves `target` alone;
        // otherwise it takes the target. A link with identifier 5 that wakes on its second call
        // logs "5-" and then "5+".
        auto* found = targetID ? dynamic_cast<ZCGraphic*>(map.objectForIdentifier(targetID)) : nullptr;
        bool awake = !targetID || (found && found->isAwake());
        if (awake)
            target = found;
        wakeLog.push_back(std::to_string(uniqueID()) + (awake ? "+" : "-"));
        return awake;
    }

    std::int32_t targetID{0};
    ZCGraphic* target{nullptr};
    static inline std::vector<std::string> wakeLog;
};

inline pf::Class& StandInLink::classObject()
{
    static pf::Class& defined = pf::Class::define<StandInLink>("StandInLink", ZCGraphic::classObject());
    return defined;
}

class ModelTest : public testing::Test {
protected:
    ModelTest()
    {
        registerZeltDrawModelClasses();
        // The static limits these registrations to once per process, although the constructor runs
        // for each test.
        static const bool registered = [] {
            ZCGraphic::registerClass(StandInPlain::classObject(), "plain");
            ZCGraphic::registerClass(StandInLink::classObject(), "link");
            return true;
        }();
        (void)registered;
        StandInLink::wakeLog.clear();
    }

    // A graphic of the canvas with the frame given.
    template <class T = ZCGraphic> pf::Ref<T> graphic(const pf::Rect& frame)
    {
        // The graphic is made for the canvas but not put in its list; a test that needs it there
        // calls addGraphic itself.
        pf::Ref<T> g = ZCGraphic::graphicWithCanvas<T>(canvas.get());
        g->setBounds(frame);
        return g;
    }

    pf::Ref<ZCCanvas> canvas = ZCCanvas::canvas();
};
