// The compute frame: the node's name as the thread's log context, trace lines only with the node timer on and the
// log level at Verbose, and the exception boundary that restores the context and reports instead of throwing.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "NativeTools/LogContext.h"
#include "NativeTools/ScopedTimer.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnNumericAttribute.h>

#include <future>
#include <stdexcept>
#include <thread>

namespace NodeComputeTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using HairTestSupport::ReportCapture;
using Zantiv::Testing::Mel;

class NodeCompute : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Mel("createNode transform -n first; createNode transform -n second"));
        first = GetDepNodeByName("first");
        second = GetDepNodeByName("second");
    }
    void TearDown() override
    {
        Zantiv::Profile::TimersEnabled = true;
        PluginTest::TearDown();
    }
    MPlug Plug(const MObject& node) const { return GetPlug(node, "translateX"); }
    static std::wstring ToWide(const MString& text) { return Zantiv::ToWideString(std::string_view(text.asChar())); }

    MObject first, second;
};

TEST_F(NodeCompute, NodeNameIsTheContextAndAThrowRestoresTheStack)
{
    Zantiv::Log::ScopedLogContext outer("caller");
    const std::size_t depth = Zantiv::Log::GetThreadContextStack().size();
    std::wstring seen;
    EXPECT_TRUE(RunNodeCompute(first, Plug(first),
                               [&]
                               {
                                   seen = Zantiv::Log::GetThreadContext();
                                   return MStatus(MS::kSuccess);
                               }));
    EXPECT_EQ(seen, L"|first");

    ReportCapture capture;
    for (bool guarded : {true, false})
    {
        const MStatus status = RunNodeCompute(first, Plug(first),
                                              [&]() -> MStatus
                                              {
                                                  if (!guarded)
                                                  {
                                                      // A context pushed by hand and never popped.
                                                      Zantiv::Log::GetThreadContextStack().push_back(L"inner");
                                                  }
                                                  throw std::logic_error("Plug not found");
                                              });
        EXPECT_EQ(status, MS::kFailure);
        EXPECT_EQ(Zantiv::Log::GetThreadContextStack().size(), depth);
        EXPECT_EQ(Zantiv::Log::GetThreadContext(), L"caller");
    }
    ASSERT_FALSE(capture.log.messages.empty());
    const std::wstring expected = L"Compute of " + ToWide(Plug(first).info()) + L" failed: Plug not found";
    EXPECT_EQ(capture.log.messages.back(), expected);
    EXPECT_EQ(RunNodeCompute(first, Plug(first), [] { return MStatus(MS::kUnknownParameter); }), MS::kUnknownParameter);
}

TEST_F(NodeCompute, TraceLinesNeedTheNodeTimerAndVerboseAndAreWrittenOnFailure)
{
    ReportCapture capture;
    const std::wstring plug = L"for plug " + ToWide(Plug(first).info());
    auto traces = [&capture, &plug]
    {
        int count = 0;
        for (const std::wstring& message : capture.log.messages)
        {
            count += message.find(plug) != std::wstring::npos ? 1 : 0;
        }
        return count;
    };
    auto fail = []() -> MStatus { throw std::runtime_error("broken"); };
    struct Case
    {
        bool timer;
        Zantiv::Log::Level level;
        int lines;
    };
    for (const Case& c : {Case{true, Zantiv::Log::Level::Verbose, 2}, Case{false, Zantiv::Log::Level::Debug, 0},
                          Case{true, Zantiv::Log::Level::Info, 0}})
    {
        capture.log.messages.clear();
        capture.log.threshold = c.level;
        Zantiv::Profile::TimersEnabled = c.timer;
        EXPECT_EQ(RunNodeCompute(first, Plug(first), fail), MS::kFailure);
        EXPECT_EQ(traces(), c.lines) << c.timer << " " << int(c.level);
    }
}

TEST_F(NodeCompute, TwoThreadsKeepTheirOwnContexts)
{
    std::promise<void> bothInside;
    std::shared_future<void> go = bothInside.get_future().share();
    std::atomic<int> inside{0};
    auto run = [&](const MObject& node, std::wstring& seen)
    {
        RunNodeCompute(node, Plug(node),
                       [&]
                       {
                           if (++inside == 2)
                           {
                               bothInside.set_value();
                           }
                           go.wait();
                           seen = Zantiv::Log::GetThreadContext();
                           return MStatus(MS::kSuccess);
                       });
        EXPECT_TRUE(Zantiv::Log::GetThreadContextStack().empty());
    };
    std::wstring seenFirst, seenSecond;
    std::thread a(run, std::cref(first), std::ref(seenFirst));
    std::thread b(run, std::cref(second), std::ref(seenSecond));
    a.join();
    b.join();
    EXPECT_EQ(seenFirst, L"|first");
    EXPECT_EQ(seenSecond, L"|second");
}

} // namespace NodeComputeTests
