// Every test of the plug-in fails when it made the host evaluate a plug off the scene's thread: nodes read their
// ramps, maps and other plugs before their operators' parallel loops, never from inside them.
#include <maya/MHostThreads.h>

#include <gtest/gtest.h>

namespace GraphThreadCheck
{

class OffThreadEvaluationListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { MHostResetOffThreadEvaluationCount(); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        EXPECT_EQ(MHostOffThreadEvaluationCount(), 0u)
            << "plugs were evaluated from worker threads; the graph may only be read on the scene's thread";
    }
};

const bool Installed = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new OffThreadEvaluationListener);
    return true;
}();

} // namespace GraphThreadCheck
