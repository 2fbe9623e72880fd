/*
 * Compares the shared process object with what the system and the environment report for the
 * running test binary.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <pf/ProcessInfo.h>
#include <unistd.h>

namespace {

TEST(ProcessInfo, DescribesTheRunningProcess)
{
    auto& process = pf::ProcessInfo::current();
    ASSERT_FALSE(process.arguments().empty());
    EXPECT_EQ(process.processName(), "platform_tests");
    EXPECT_EQ(process.processIdentifier(), getpid());
    EXPECT_FALSE(process.hostName().empty());

    // The value contains an equals sign itself, so name and value must be parted at the first one
    // only.
    setenv("PF_PROCESS_INFO_TEST", "a=b", 1);
    EXPECT_EQ(process.environment().at("PF_PROCESS_INFO_TEST"), "a=b");
    unsetenv("PF_PROCESS_INFO_TEST");

    process.setProcessName("Renamed");
    EXPECT_EQ(process.processName(), "Renamed");
    process.setProcessName("platform_tests");

    EXPECT_FALSE(pf::userName().empty());
    EXPECT_EQ(pf::homeDirectory(), std::getenv("HOME") ? std::getenv("HOME") : pf::homeDirectory());
}

} // namespace
