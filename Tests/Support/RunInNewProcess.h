// Test helper: runs part of a test in a new process of its own, for code whose state is kept once per process
// (a library loaded by the first user and kept, a failure that is final for the process).
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace Zantiv::Testing
{

/// Runs the scenario and ends the process: status 0 when none of its expectations failed, else 1 after printing
/// each failure on the standard error.
template <class Scenario>
[[noreturn]] void RunAndExit(Scenario& scenario)
{
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        scenario();
    }
    for (int i = 0; i < failures.size(); ++i)
    {
        const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", failure.file_name() != nullptr ? failure.file_name() : "?",
                     failure.line_number(), failure.message());
    }
    std::fflush(stderr);
    std::_Exit(failures.size() == 0 ? 0 : 1);
}

/// Runs the scenario in a new process started afresh from the test program (nothing of this process's state is
/// inherited); its failed expectations fail the calling test and are shown with it.
template <class Scenario>
void RunInNewProcess(Scenario scenario)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(RunAndExit(scenario), ::testing::ExitedWithCode(0), "");
}

} // namespace Zantiv::Testing
