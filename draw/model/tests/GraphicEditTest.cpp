#include "ModelFixtures.h"

#include <ZeltDraw/ZCGraphicEdit.h>
#include <editledger/CMEditLedger.h>
#include <stdexcept>
#include <testsupport/LedgerFixture.h>

namespace {

// A part that notes when it saves its after state, so the order of the endings shows.
class NotingPart final : public CMChange {
public:
    NotingPart(std::vector<std::string>& log, std::string name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }
    void saveAfterChange() override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class GraphicEditTest : public ModelTest {
protected:
    GraphicEditTest() { canvas->addGraphic(*a); }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    pf::Ref<ZCGraphic> a = graphic(pf::makeRect(0, 0, 10, 10));
};

TEST_F(GraphicEditTest, OneStepTakesTheAdditionsTheRecordedEditsAndWhatHappensToAHeldGraphicLater)
{
    pf::Ref<ZCGraphic> added = graphic(pf::makeRect(50, 0, 10, 10));
    canvas->setPageSize({100, 100});
    ZCGraphicEdit edit(view.get(), {a, added}, "Undo Move", "Redo Move");
    edit.hold(*a);
    edit.holdCanvasSnapshot(*canvas);
    edit.add(*added);
    edit.recordEach({added}, [](ZCGraphic& g) { g.moveBy({0, 5}); });
    a->moveBy({7, 0});
    canvas->setPageSize({200, 200});
    edit.end();

    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");
    ledger->undo(nullptr);
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_EQ(canvas->graphicsList().count(), 1u);
    EXPECT_EQ(a->bounds().origin.x, 0);
    EXPECT_EQ(canvas->pageSize().width, 100);
    ledger->redo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 2u);
    EXPECT_EQ(a->bounds().origin.x, 7);
    EXPECT_EQ(added->bounds().origin.y, 5);
    EXPECT_EQ(canvas->pageSize().width, 200);
}

// Held parts end in the order they started, after the parts recorded since, before the edit; the
// same whether the edit ends or an exception leaves it.
TEST_F(GraphicEditTest, HeldPartsEndInTheOrderTheyStartedHoweverTheEditIsLeft)
{
    for (bool throwing : {false, true}) {
        SCOPED_TRACE(throwing);
        std::vector<std::string> log;
        auto run = [&] {
            ZCGraphicEdit edit(view.get(), {a});
            edit.holdPart(*pf::make<NotingPart>(log, "first"));
            edit.holdPart(*pf::make<NotingPart>(log, "second"));
            edit.recordPart(*pf::make<NotingPart>(log, "recorded"), [&] {
                a->moveBy({1, 0});
                if (throwing)
                    throw std::runtime_error("edit failed");
            });
            edit.end();
        };
        if (throwing)
            EXPECT_THROW(run(), std::runtime_error);
        else
            run();
        EXPECT_EQ(log, (std::vector<std::string>{"recorded", "first", "second"}));
        EXPECT_FALSE(ledger->isChangeOpen());
        EXPECT_TRUE(ledger->canUndo());
    }
}

TEST_F(GraphicEditTest, AnAbandonedEditRecordsNothing)
{
    {
        ZCGraphicEdit edit(view.get(), {a});
        edit.hold(*a);
        a->moveBy({3, 0});
        edit.abandon();
    }
    EXPECT_FALSE(ledger->isChangeOpen());
    EXPECT_FALSE(ledger->canUndo());
}

} // namespace
