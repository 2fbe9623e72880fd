/*
 * Tests running child processes with a time limit, checking process numbers, and looking up
 * localized strings. The child tests use the fixture's clock, so a timeout can be measured
 * exactly.
 */
#include "AppFixture.h"

#include <ZeltBase/ProcessAdditions.h>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <pf/Bundle.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProcessAdditions : public AppTest { };

TEST_F(ProcessAdditions, AnswersTheChildsExitStatus)
{
    int pid = 0;
    EXPECT_EQ(forkAndExecWithArgs({"/bin/sh", "-c", "exit 3"}, -1, &pid), 3);
    EXPECT_GT(pid, 0);
    EXPECT_FALSE(isPIDValid(pid)) << "the child was reaped";
    EXPECT_EQ(forkAndExecWithArgs({"/no/such/program"}, -1), 1);
}

TEST_F(ProcessAdditions, AnswersMinusOneForAChildEndedByASignal)
{
    // The shell expands $$ to its own process number and so kills itself, which leaves no exit
    // status to report.
    EXPECT_EQ(forkAndExecWithArgs({"/bin/sh", "-c", "kill -9 $$"}, -1), -1);
}

TEST_F(ProcessAdditions, LeavesAChildRunningWhenTheTimeRunsOut)
{
    int pid = 0;
    double start = clock.now();
    EXPECT_EQ(forkAndExecWithArgs({"/bin/sleep", "30"}, 2, &pid), INT_MAX);
    EXPECT_EQ(clock.now() - start, 2) << "a poll a second on the run loop's clock";
    ASSERT_TRUE(isPIDValid(pid));
    // A timeout neither ends nor reaps the child, so the test has to do both. Without waitpid a
    // zombie would remain.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST_F(ProcessAdditions, AnEmptyListStartsNothing)
{
    // The odd starting value shows that pid is left untouched when nothing is started.
    int pid = 42;
    EXPECT_EQ(forkAndExecWithArgs({}, 0, &pid), 0);
    EXPECT_EQ(pid, 42);
}

TEST(ProcessNumbers, GroupsAreNeverValid)
{
    EXPECT_TRUE(isPIDValid(getpid()));
    // To kill, 0 and -1 address groups of processes, not a single one.
    EXPECT_FALSE(isPIDValid(0));
    EXPECT_FALSE(isPIDValid(-1));
}

TEST(BundleWorkaround, AMissingKeyAnswersTheValue)
{
    ScratchDirectory folder;
    std::filesystem::create_directories(folder / "Resources");
    // The second entry redirects the version file's path to the scratch folder, which lets
    // openstepVersion read a file the test controls.
    std::ofstream(folder / "Resources/Localizable.strings")
        << "Hello = Bonjour;\n\"/usr/lib/NextStep/software_version\" = \"" << (folder / "version") << "\";\n";
    std::ofstream(folder / "version") << "4.2\n";
    auto bundle = pf::Bundle::withPath(folder.path());
    EXPECT_EQ(zeltLocalizedStringForKey(*bundle, "Hello", "Hi", ""), "Bonjour");
    EXPECT_EQ(zeltLocalizedStringForKey(*bundle, "Missing", "Fallback", ""), "Fallback");
    EXPECT_EQ(zeltLocalizedStringForKey(*bundle, "Missing", "", ""), "");

    pf::Ref<pf::Bundle> previous{pf::Bundle::main()};
    pf::Bundle::setMain(*bundle);
    EXPECT_EQ(openstepVersion(), "4.2\n");
    std::filesystem::remove(folder / "version");
    EXPECT_EQ(openstepVersion(), "");
    pf::Bundle::setMain(*previous);
}

} // namespace
