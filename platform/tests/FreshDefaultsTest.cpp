// Each test starts from the application's defaults whatever ran before it in the program: two probes
// run in order in a program of their own, the first changing what the application shares, the second
// finding it as it was.
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <pf/OpenPanel.h>
#include <pf/PageLayout.h>
#include <pf/PrintInfo.h>
#include <pf/SavePanel.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* ProbeKey = "FreshDefaultsProbe";

TEST(DISABLED_FreshDefaultsProbe, FirstChangesWhatTheApplicationShares)
{
    pf::PrintInfo::shared().setOrientation(pf::PaperOrientation::Landscape);
    pf::PageLayout::shared().setTitle(ProbeKey);
    pf::SavePanel::shared().setRequiredFileType(ProbeKey);
    pf::OpenPanel::shared().setRequiredFileType(ProbeKey);
    pf::UserDefaults::standard().setObject(pf::String::make(ProbeKey), ProbeKey);
}

TEST(DISABLED_FreshDefaultsProbe, SecondFindsTheDefaults)
{
    EXPECT_EQ(pf::PrintInfo::shared().orientation(), pf::PaperOrientation::Portrait);
    EXPECT_NE(pf::PageLayout::shared().title(), ProbeKey);
    EXPECT_EQ(pf::SavePanel::shared().requiredFileType(), "");
    EXPECT_EQ(pf::OpenPanel::shared().requiredFileType(), "");
    EXPECT_FALSE(pf::UserDefaults::standard().objectForKey(ProbeKey));
}

TEST(FreshDefaults, EachTestStartsFromTheApplicationsDefaults)
{
    char program[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    // In order, both in this one process whatever the run around it asks.
    std::string command = std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHUFFLE '")
        + program + "' --gtest_also_run_disabled_tests --gtest_filter='DISABLED_FreshDefaultsProbe.*' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 2 tests."), std::string::npos) << output;
}

} // namespace
