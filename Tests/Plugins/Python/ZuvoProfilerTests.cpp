// The profiler binding of zantiv_zuvo: the one process-wide profiler behind both accessors, its times and the
// files it saves.
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"
#include "Tests/Support/ScratchFolder.h"

#include <filesystem>

namespace ZuvoProfilerTests
{
using Zantiv::Testing::ZuvoRaises;
using Zantiv::Testing::ZuvoScriptTest;

class ZuvoProfiler : public ZuvoScriptTest
{
};

TEST_F(ZuvoProfiler, BothAccessorsReachTheProcesssProfilerThatStartsOff)
{
    ExpectCases({
        "p = z.GetProfilerInstance()\nassert p.GetEnabledTime() == 0 and p.GetProfiledTime() == 0",
        ZuvoRaises("z.Profiler()", "TypeError"),
        "import time\np = z.Profiler.GetInstance()\nz.GetProfilerInstance().SetEnabled(True)\np.SetEnabled(True)\n"
        "time.sleep(0.02)\nz.GetProfilerInstance().SetEnabled(False)\nt = p.GetEnabledTime()\n"
        "assert t >= 20000, t\ntime.sleep(0.01)\nassert p.GetEnabledTime() == t\n"
        "assert p.Reset() and p.GetEnabledTime() == 0",
        "d = z.GetProfilerInstance().Dump(True)\nassert d.startswith('Short Name\\tFull Name\\tCalls') and "
        "'Revision\\t' in d",
        "import time\np = z.GetProfilerInstance()\np.SetEnabled(True)\ntime.sleep(0.002)\np.SetEnabled(False)\n"
        "assert p.GetCallGraph().startswith('strict digraph {')",
    });
}

TEST_F(ZuvoProfiler, SavingWritesNothingUntilProfilingRanAndBothTextsWithoutDot)
{
    const Zantiv::Testing::ScratchFolder folder("zuvo-profiler");
    const std::string prefix = (folder.Path() / "run").string();
    ExpectCases({
        "p = z.GetProfilerInstance()\np.Reset()\nassert p.SaveToFiles('" + prefix + "')",
    });
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "never enabled: no files";
    ExpectCases({
        "import time\np = z.GetProfilerInstance()\np.SetEnabled(True)\ntime.sleep(0.002)\np.SetEnabled(False)\n"
        "assert p.SaveToFiles(pathAndFileNamePrefix='" +
            prefix + "', pathToDotExe='" + prefix + "-no-dot')",
    });
    EXPECT_TRUE(std::filesystem::exists(prefix + "_Results.txt"));
    EXPECT_TRUE(std::filesystem::exists(prefix + "_CallGraph.txt"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "_CallGraph.png"));
}

} // namespace ZuvoProfilerTests
