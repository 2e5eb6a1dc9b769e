// The physics script's context: the names it takes from the script and binds in it, the solver it adopts or makes,
// the call of Evaluate with its six arguments and the reading of its result, and what Reset keeps.
#include "Plugins/Hirsuvel/Python/ZuvoPythonContext.h"
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"
#include "Tests/Private/HairTestSupport.h"

#include "Private/Hair/HairRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace ZuvoPythonContextTests
{
using HairTestSupport::Logged;
using HairTestSupport::ReportCapture;
using Zantiv::Log::Level;
using Zantiv::Plugins::Hirsuvel::ZuvoPythonContext;

namespace
{
/// A script whose Evaluate checks its arguments and answers what the list results holds for the time.
const char* const CheckingScript = R"(
import zantiv_hirsuvel as h
import zantiv_zuvo as z
ZuvoDefaultParameters = (('count', 'int', 4),)
results = [1, 0, None, 'x', True, 2.5]
calls = []
def Evaluate(simulator, time, reset, topologyChanged, parameters, initialState):
    assert isinstance(simulator, h.ZuvoHairSimulator) and isinstance(initialState, z.StateCapture)
    assert isinstance(time, float) and reset is True and topologyChanged is False
    assert parameters is inputParamsDict and parameters == {'count': 4}, parameters
    assert isinstance(_solver, z.Solver)
    assert all(c is parameters for c in calls)
    calls.append(parameters)
    parameters['added'] = 1
    if time < 0:
        raise ValueError('no time before zero')
    return results[int(time)]
)";

class ZuvoContext : public Zantiv::Testing::ZuvoLibraryTest
{
};

} // namespace

TEST_F(ZuvoContext, EvaluateGetsItsArgumentsAndItsResultIsATruthValue)
{
    ZuvoPythonContext context;
    ASSERT_TRUE(context.InitFromPythonScript(CheckingScript, nullptr));
    EXPECT_TRUE(context.IsInitialized());
    EXPECT_TRUE(context.HasSolver());
    context.CreateParametersFromPythonTuple(nullptr);
    ASSERT_EQ(context.GetParameters().size(), 1u);
    const struct
    {
        double time;
        bool result;
        const char* logged;
    } cases[] = {
        {0, true, nullptr},
        {1, false, nullptr},
        {2, false, nullptr},
        {3, false, "Unable to cast Python instance to C++ type (compile in debug mode for details)"},
        {4, true, nullptr},
        {5, true, nullptr},
        {-1, false, "ValueError: no time before zero"},
        // The script is called again after it raised.
        {0, true, nullptr},
    };
    for (const auto& c : cases)
    {
        ReportCapture capture;
        EXPECT_EQ(context.Evaluate(c.time, true, false), c.result) << c.time;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(Logged(capture, Level::Error, c.logged)) << c.time;
        }
        else
        {
            EXPECT_TRUE(capture.log.messages.empty()) << c.time;
        }
    }
}

TEST_F(ZuvoContext, TheDefaultListAndEvaluateAreLookedUpByName)
{
    const struct
    {
        const char* script;
        bool loads;
        bool initialized;
        Level level;
        const char* logged;
        std::size_t parameters;
    } cases[] = {
        {"inputParams = (('a', 'int', 1),)\ndef Evaluate(*a):\n    return True\n", true, true, Level::Info,
         "Python script has no 'ZuvoDefaultParameters'; falling back to old parameters list name", 1},
        {"def Evaluate(*a):\n    return True\n", false, false, Level::Error,
         "Python script evaluation failed: KeyError: 'inputParams'", 0},
        {"ZuvoDefaultParameters = (('a', 'int', 1),)\n", true, false, Level::Error,
         "Python script has no method 'Evaluate'", 1},
        {"ZuvoDefaultParameters = None\nEvaluate = None\n", true, false, Level::Error,
         "Python script default parameter list is not set", 0},
        {"ZuvoDefaultParameters = ()\ndef Evaluate(*a):\n    return True\n_solver = 5\n", false, false, Level::Error,
         "Python script evaluation failed: Unable to cast Python instance to C++ type (compile in debug mode for "
         "details)",
         0},
    };
    for (const auto& c : cases)
    {
        ReportCapture capture;
        ZuvoPythonContext context;
        EXPECT_EQ(context.InitFromPythonScript(c.script, nullptr), c.loads) << c.script;
        EXPECT_EQ(context.IsInitialized(), c.initialized) << c.script;
        EXPECT_TRUE(Logged(capture, c.level, c.logged)) << c.script;
        context.CreateParametersFromPythonTuple(nullptr);
        EXPECT_EQ(context.GetParameters().size(), c.parameters) << c.script;
        if (!c.initialized)
        {
            EXPECT_FALSE(context.Evaluate(0, false, false)) << "nothing to call";
        }
    }
}

TEST_F(ZuvoContext, TheScriptsSolverIsAdoptedOrOneIsMade)
{
    const struct
    {
        const char* binding;
        const char* expected;
    } cases[] = {
        {"mine = z.Solver()\n_solver = mine\n", "_solver is mine"},
        {"_solver = None\n", "isinstance(_solver, z.Solver)"},
        {"", "isinstance(_solver, z.Solver)"},
    };
    for (const auto& c : cases)
    {
        ZuvoPythonContext context;
        const std::string script = std::string("import zantiv_zuvo as z\nZuvoDefaultParameters = ()\n") + c.binding +
                                   "def Evaluate(*a):\n    return " + c.expected + "\n";
        ASSERT_TRUE(context.InitFromPythonScript(script.c_str(), nullptr)) << c.binding;
        EXPECT_TRUE(context.HasSolver());
        EXPECT_TRUE(context.Evaluate(0, false, false)) << c.binding;
    }
}

TEST_F(ZuvoContext, AFailedLoadLeavesTheContextAsItWas)
{
    ZuvoPythonContext context;
    ASSERT_TRUE(context.InitFromPythonScript(CheckingScript, nullptr));
    context.CreateParametersFromPythonTuple(nullptr);
    const std::shared_ptr<Zantiv::Zuvo::Solver> solver = context.GetSolver();
    ReportCapture capture;
    for (const char* failing : {"ZuvoDefaultParameters = ()\ndef Evaluate(*a):\n    return False\n_solver = 'x'\n",
                                "def Evaluate(*a):\n    return False\n", "raise RuntimeError('broken')\n"})
    {
        EXPECT_FALSE(context.InitFromPythonScript(failing, nullptr)) << failing;
        EXPECT_EQ(context.GetSolver(), solver) << failing;
        EXPECT_TRUE(context.IsInitialized()) << failing;
        EXPECT_TRUE(context.Evaluate(0, true, false)) << "the first script's Evaluate still answers";
    }
}

TEST_F(ZuvoContext, ResetKeepsTheCapturedState)
{
    ZuvoPythonContext context;
    EXPECT_TRUE(context.ApplyStateCapture()) << "nothing to apply";
    context.CreateStateCapture();
    EXPECT_FALSE(context.HasStateCapture()) << "no solver, no capture";

    ASSERT_TRUE(context.InitFromPythonScript(CheckingScript, nullptr));
    context.CreateParametersFromPythonTuple(nullptr);
    context.CreateStateCapture();
    ASSERT_TRUE(context.HasStateCapture());
    EXPECT_TRUE(context.ApplyStateCapture());

    context.Reset();
    EXPECT_TRUE(context.HasStateCapture());
    EXPECT_FALSE(context.HasSolver());
    EXPECT_FALSE(context.IsInitialized());
    EXPECT_TRUE(context.GetParameters().empty());
    EXPECT_FALSE(context.Evaluate(0, true, false));

    context.SetStateCapture(Zantiv::Zuvo::CaptureHandle());
    EXPECT_FALSE(context.HasStateCapture());
}

TEST_F(ZuvoContext, WorldWritesOfTheScriptRefreshTheHairsBoundingBox)
{
    ZuvoPythonContext context;
    ASSERT_TRUE(
        context.InitFromPythonScript("ZuvoDefaultParameters = ()\n"
                                     "def Evaluate(s, *a):\n"
                                     "    s.SetStrandPointsInWorldCoordinates(0, 0, 2, [[0, 0, 0], [0, 6, 0]])\n"
                                     "    return True\n",
                                     nullptr));
    HairTestSupport::TestHair hair;
    HairTestSupport::FillHair(hair, {{Zantiv::Hirsuvel::Vector3(0, 0, 0), Zantiv::Hirsuvel::Vector3(0, 1, 0)}},
                              Zantiv::Hirsuvel::CoordinateSpace_Object);
    EXPECT_EQ(hair.GetBoundingBox().max()[1], 1.0f);
    context.GetSimulator().SetHair(&hair);
    ASSERT_TRUE(context.Evaluate(0, true, true));
    EXPECT_EQ(hair.GetBoundingBox().max()[1], 6.0f);
}

} // namespace ZuvoPythonContextTests
