// Every test of a program starts from the application's defaults, whatever ran before it: the shared
// print information, page layout panel, save and open panels and workspace are made anew at their
// next use, and the test has preferences of its own, in a defaults folder removed when it ends. A
// test's fixture then sets up what it needs on top; the fixtures that make the application anew
// (AppKitTest and the like) leave no window of an earlier test key.
#include <gtest/gtest.h>
#include <memory>
#include <pf/OpenPanel.h>
#include <pf/PageLayout.h>
#include <pf/PrintInfo.h>
#include <pf/SavePanel.h>
#include <pf/Workspace.h>
#include <testsupport/ScratchDirectory.h>

namespace {

void forgetSharedObjects()
{
    pf::PrintInfo::setShared(nullptr);
    pf::PageLayout::setShared(nullptr);
    pf::SavePanel::setShared(nullptr);
    pf::OpenPanel::setShared(nullptr);
    pf::Workspace::setShared(nullptr);
}

class FreshDefaults final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        forgetSharedObjects();
        m_defaults = std::make_unique<ScratchDefaults>();
    }
    // What the test changed goes with it, so that the suite's teardown and a program's last
    // environment see the defaults they set up.
    void OnTestEnd(const testing::TestInfo&) override
    {
        m_defaults.reset();
        forgetSharedObjects();
    }

    std::unique_ptr<ScratchDefaults> m_defaults;
};

// Before the first test: a listener appended now runs for every test of the program.
[[maybe_unused]] const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshDefaults);
    return true;
}();

} // namespace
