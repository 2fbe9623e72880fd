#include "EditorSupport.h"
#include <ZeltBase/ViewAdditions.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/Window.h>
#include <algorithm>

namespace {

using Graphics = std::vector<pf::Ref<ZCGraphic>>;

pf::Ref<ZCVertex> newVertex(ZCCanvas* canvas, pf::Point at)
{
    pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas);
    v->setPoint(at);
    return v;
}

// The unattached end of a line: a new line meets it at a junction. A vertex of no line is a
// junction already.
bool isFreeEndVertex(ZCGraphic* g)
{
    auto* v = dynamic_cast<ZCVertex*>(g);
    return v && v->line() && v->isEndVertex() && !v->graphic();
}

} // namespace

void ZCCanvasView::toDo_Connect(pf::Object* event)
{
    bool old = useOldDiagramBehavior();
    bool made = connect(static_cast<pf::Event&>(*event));
    if (!made && old)
        if (ZCGraphic* g = underFoot())
            addGraphicToSelection(*g);
    drawInvalid();
}

ZCGraphic* ZCCanvasView::getHitGraphic(pf::Event& event)
{
    ZCGraphic* g = underFoot();
    if (!g)
        return nullptr;
    if (g->isLocked()) {
        m_underFoot = nullptr;
        return nullptr;
    }
    while (auto* group = dynamic_cast<ZCGroup*>(g)) {
        if (!group->hitGraphic())
            break;
        g = group->hitGraphic();
    }
    if (auto* line = dynamic_cast<ZCLineGraphic*>(g))
        return line->nearestVertex(convertPoint(event.locationInWindow(), nullptr));
    return g;
}

bool ZCCanvasView::pulledLineFromGraphic(ZCGraphic& graphic)
{
    if (m_mode == ZCMode::Connect)
        return true;
    pf::Window* w = window();
    if (!w)
        return false;
    while (pf::Ref<pf::Event> e = w->nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask)) {
        if (e->type() == pf::EventType::LeftMouseUp)
            return false;
        if (!graphic.hit(convertPoint(e->locationInWindow(), nullptr)))
            return true;
    }
    return false;
}

void ZCCanvasView::lookLikeDefault(ZCLineGraphic& line)
{
    auto* model = dynamic_cast<ZCLineGraphic*>(&canvasViewData().defaultLine());
    if (!model)
        return;
    pf::Ref<ZCLineStyle> style = pf::make<ZCLineStyle>();
    style->copyValuesFrom(model->graphicStyle());
    line.setGraphicStyle(*style);
    auto* labeledModel = dynamic_cast<ZCLabeledLineGraphic*>(model);
    if (auto* labeled = dynamic_cast<ZCLabeledLineGraphic*>(&line); labeled && labeledModel) {
        labeled->setLabeled(labeledModel->labeled());
        labeled->setLabelOffset(labeledModel->labelOffset());
        labeled->setLabelPosition(labeledModel->labelPosition());
    }
    line.setHeadType(model->headType());
    line.setTailType(model->tailType());
}

ZCGraphic* ZCCanvasView::checkEndingForLine(ZCLineGraphic& line)
{
    ZCVertex* head = line.headVertex();
    if (!head)
        return nullptr;
    pf::Point probe = head->centerPoint();
    int row = 0;
    int specific = 0;
    ZCGraphic* item = itemAtPoint(row, specific, probe, graphicsList().array());
    while (auto* group = dynamic_cast<ZCGroup*>(item))
        item = itemAtPoint(row, specific, probe, group->list());
    if (!item)
        return nullptr;
    auto* vertex = dynamic_cast<ZCVertex*>(item);
    switch (row) {
    case ZCHitRow::UnselectedConnectableBody:
    case ZCHitRow::SelectedConnectableBody:
        if (item == line.tailGraphic() && line.cornerCount() <= 2)
            return nullptr;
        return vertex && line.containsCorner(*vertex) ? nullptr : item;
    case ZCHitRow::SelectedBody:
    case ZCHitRow::UnselectedBody:
        if (vertex)
            return line.containsCorner(*vertex) ? nullptr : vertex;
        if (auto* other = dynamic_cast<ZCLineGraphic*>(item))
            return other->nearestVertex(probe);
        return nullptr;
    default:
        return nullptr;
    }
}

void ZCCanvasView::connectLine(ZCLineGraphic& line, ZCGraphic* target)
{
    ZCCanvas* c = canvas();
    for (const pf::Ref<ZCVertex>& corner : line.corners())
        if (c && !c->graphicsList().containsObject(*corner) && !corner->ownerGroup())
            corner->setCanvas(c);
    auto* targetVertex = dynamic_cast<ZCVertex*>(target);
    if (target && !(targetVertex && targetVertex->line() == &line))
        if (ZCVertex* head = line.headVertex())
            head->attachToGraphic(*target);
    line.update();
}

// The line grows in a loop of its own and enters the canvas only when it ends on something, as one
// change. An abandoned line leaves the canvas as it found it: the graphics it attached to are
// detached again and everything made for it is unregistered.
bool ZCCanvasView::connect(pf::Event& event)
{
    ZCCanvas* c = canvas();
    pf::Window* w = window();
    if (!c || !w)
        return false;
    ZCGraphic* startGraphic = getHitGraphic(event);
    if (startGraphic && !startGraphic->isConnectable())
        startGraphic = nullptr;
    clearSelection();
    drawInvalid();
    if (startGraphic && !pulledLineFromGraphic(*startGraphic))
        return false;

    pf::Event* current = pf::Application::shared().currentEvent();
    pf::Point start = halfGrid(convertPoint((current ? *current : event).locationInWindow(), nullptr));
    pf::Point at = start;

    Graphics created;
    struct Undo {
        ZCVertex* vertex;
        ZCGraphic* previous;
    };
    std::vector<Undo> attachments;
    auto attach = [&](ZCVertex& v, ZCGraphic& target) {
        attachments.push_back({&v, v.graphic()});
        v.attachToGraphic(target);
    };
    auto junctionFor = [&](ZCVertex& end) {
        pf::Ref<ZCVertex> junction = newVertex(c, end.centerPoint());
        created.push_back(junction);
        attach(end, *junction);
        return junction.get();
    };

    const pf::Class* lineClass = canvasViewData().defaultsTable().getDefaultValueForKey(ZCRole::Line);
    pf::Ref<ZCGraphic> made = lineClass ? ZCGraphic::graphicOfClass(*lineClass, c, true, nilDictionary())
                                        : pf::Ref<ZCGraphic>(ZCGraphic::graphicWithCanvas<ZCLineGraphic>(c));
    pf::Ref<ZCLineGraphic> line(dynamic_cast<ZCLineGraphic*>(made.get()));
    if (!line) {
        c->objectIdentifier().removeObject(*made);
        return false;
    }
    created.push_back(line);
    pf::Ref<ZCVertex> tail = newVertex(c, start);
    created.push_back(tail);
    line->addCorner(*tail);
    tail->setPoint(start);
    if (startGraphic) {
        if (isFreeEndVertex(startGraphic))
            startGraphic = junctionFor(static_cast<ZCVertex&>(*startGraphic));
        attach(*tail, *startGraphic);
    }
    pf::Ref<ZCVertex> head = newVertex(c, start);
    line->addCorner(*head);
    head->setPoint(start);
    created.push_back(head);
    lookLikeDefault(*line);
    line->update();

    // Tracking.
    ZCGraphic* ending = nullptr;
    bool clickMode = false;
    pf::Rect visible = visibleRect();
    bool canScroll = !pf::equalRects(visible, bounds());
    auto removeLastCorner = [&] {
        ZCVertex& corner = line->cornerAtIndex(line->cornerCount() - 2);
        pf::Ref<ZCVertex> keep(&corner);
        std::erase_if(created, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == &corner; });
        c->objectIdentifier().removeObject(corner);
        line->removeCorner(corner);
    };
    {
        lockFocus();
        setInstanceDrawing(*this, true);
        pf::Application::shared().startPeriodicEvents(0.1, 0.1);
        ZCScopeExit endTracking([&] {
            pf::Application::shared().stopPeriodicEvents();
            newInstanceDrawing(*this);
            setInstanceDrawing(*this, false);
            unlockFocus();
        });
        pf::Point remembered = event.locationInWindow();
        auto move = [&] {
            pf::Point p = halfGrid(constrainPoint(convertPoint(remembered, nullptr), bounds()));
            if (p.x == at.x && p.y == at.y)
                return;
            newInstanceDrawing(*this);
            pf::Point delta{p.x - at.x, p.y - at.y};
            at = p;
            if (canScroll && !pf::pointInRect(p, visible)) {
                setInstanceDrawing(*this, false);
                scrollPointToVisible(p);
                visible = visibleRect();
                setInstanceDrawing(*this, true);
            }
            head->moveBy(delta);
            line->update();
            line->drawGraphic();
            w->flushWindow();
        };
        bool tracking = true;
        while (tracking && !ending) {
            if (w->nextEvent(pf::AppKitDefinedMask, 0, pf::RunLoopMode::EventTracking, false))
                break;
            pf::Ref<pf::Event> e
                = w->nextEvent(pf::LeftMouseDownMask | pf::LeftMouseUpMask | pf::LeftMouseDraggedMask | pf::KeyDownMask
                    | pf::PeriodicMask);
            if (!e)
                continue;
            switch (e->type()) {
            case pf::EventType::LeftMouseUp: {
                remembered = e->locationInWindow();
                if (clickMode) {
                    move();
                    break;
                }
                ZCGraphic* tailGraphic = line->tailGraphic();
                if (tailGraphic && tailGraphic->hit(at)) {
                    if (m_mode != ZCMode::Connect) {
                        tracking = false;
                        break;
                    }
                    clickMode = true;
                    move();
                    break;
                }
                ZCGraphic* found = checkEndingForLine(*line);
                if (found && found != tailGraphic) {
                    ending = found;
                    break;
                }
                clickMode = true;
                move();
                break;
            }
            case pf::EventType::LeftMouseDown: {
                pf::Point p = convertPoint(e->locationInWindow(), nullptr);
                if (!pf::pointInRect(p, visible)) {
                    tracking = false;
                    break;
                }
                if (e->clickCount() == 1) {
                    ZCGraphic* tailGraphic = line->tailGraphic();
                    if (line->cornerCount() == 2 && tailGraphic && tailGraphic->hit(at)) {
                        tracking = false;
                        break;
                    }
                    if (ZCGraphic* found = checkEndingForLine(*line)) {
                        ending = found;
                        break;
                    }
                    pf::Ref<ZCVertex> corner = newVertex(c, at);
                    if (line->willAcceptVertex(*corner)) {
                        created.push_back(corner);
                        line->insertCorner(*corner, line->cornerCount() - 1);
                        corner->setPoint(at);
                    } else {
                        c->objectIdentifier().removeObject(*corner);
                        remembered = e->locationInWindow();
                        move();
                    }
                    break;
                }
                if (line->cornerCount() <= 2) {
                    tracking = false;
                    break;
                }
                removeLastCorner();
                ending = head.get();
                break;
            }
            case pf::EventType::KeyDown: {
                const std::string& keys = e->characters();
                if (keys == "\x7f") {
                    tracking = false;
                } else if (keys == "\x1b") {
                    if (line->cornerCount() > 2) {
                        removeLastCorner();
                        newInstanceDrawing(*this);
                        line->update();
                        line->drawGraphic();
                        w->flushWindow();
                    }
                } else {
                    move();
                }
                break;
            }
            case pf::EventType::Periodic:
                remembered = w->mouseLocationOutsideOfEventStream();
                move();
                break;
            case pf::EventType::LeftMouseDragged:
                // Drags queued ahead of the periodic events move the head at once.
                remembered = e->locationInWindow();
                move();
                break;
            default:
                break;
            }
        }
    }

    if (!ending) {
        // Abandoned: put back what the gesture attached and unregister what it made.
        for (auto it = attachments.rbegin(); it != attachments.rend(); ++it)
            it->vertex->attachTo(it->previous);
        for (const pf::Ref<ZCGraphic>& g : created)
            c->objectIdentifier().removeObject(*g);
        while (line->cornerCount() > 0)
            line->removeCornerAtIndex(line->cornerCount() - 1);
        return false;
    }
    if (auto* v = dynamic_cast<ZCVertex*>(ending); v && v != head.get() && v->line() && v->isEndVertex()) {
        if (v->graphic())
            ending = v->graphic();
        else if (v->line() != line.get())
            ending = junctionFor(*v);
    }
    connectLine(*line, ending);

    ZCGraphicEdit edit(this, created, localized("Undo New Line"), localized("Redo New Line"));
    for (const pf::Ref<ZCGraphic>& g : created)
        edit.add(*g);
    addGraphicToSelection(*line);
    if (dynamic_cast<ZCVertex*>(ending)) {
        // An existing junction comes to the front too, and goes back in the undo.
        bool existing = std::ranges::none_of(created, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == ending; });
        auto toFront = [&] { c->moveGraphic(*ending, 0); };
        if (existing)
            edit.record(*c, toFront);
        else
            toFront();
    }
    edit.end();
    return true;
}
