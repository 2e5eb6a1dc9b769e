// The embedded interpreter shared by the script contexts: both modules registered once per process (a failed
// registration is not retried), and a script run in a namespace of its own with its failures in the log.
#include "NativeTools/StringTools.h"
#include "Plugins/Hirsuvel/Python/PythonContext.h"
#include "Plugins/Hirsuvel/Python/PythonModules.h"
#include "Plugins/Hirsuvel/Python/PythonObjects.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace PythonContextTests
{
namespace py = pybind11;
using HairTestSupport::ReportCapture;
using Zantiv::Plugins::Hirsuvel::InitializePython;
using Zantiv::Plugins::Hirsuvel::PythonModule;
using Zantiv::Plugins::Hirsuvel::PythonModuleRegistration;
using Zantiv::Plugins::Hirsuvel::ScopedPythonLock;

/// A context that accepts every script and lets the test see its namespace.
class OpenContext : public Zantiv::Plugins::Hirsuvel::PythonContext
{
public:
    bool InitializePythonObjects() override { return true; }
    /// The value of a name of the last script's namespace, as text ("<missing>" when it is not there).
    std::string Name(const char* name) const
    {
        ScopedPythonLock lock;
        const py::object& globals = GetObjects().globals;
        if (!globals || !py::dict(globals).contains(name))
        {
            return "<missing>";
        }
        return py::str(py::dict(globals)[name]).cast<std::string>();
    }
};

int failingCreations = 0;
int laterCreations = 0;

PyObject* FailingModule()
{
    ++failingCreations;
    PyErr_SetString(PyExc_ImportError, "no such module");
    return nullptr;
}

PyObject* LaterModule()
{
    ++laterCreations;
    return nullptr;
}

TEST(EmbeddedPython, BothModulesAreRegisteredForImport)
{
    ASSERT_TRUE(InitializePython());
    ASSERT_TRUE(InitializePython());
    ScopedPythonLock lock;
    const py::dict modules = py::module_::import("sys").attr("modules");
    EXPECT_TRUE(modules.contains("zantiv_hirsuvel"));
    EXPECT_TRUE(modules.contains("zantiv_zuvo"));
    ASSERT_EQ(Zantiv::Plugins::Hirsuvel::GetPythonModules().size(), 2u);
    EXPECT_STREQ(Zantiv::Plugins::Hirsuvel::GetPythonModules()[0].name, "zantiv_hirsuvel");
}

TEST(EmbeddedPython, AFailedRegistrationIsLoggedOnceAndNotRetried)
{
    ASSERT_TRUE(InitializePython());
    ReportCapture capture;
    PythonModuleRegistration registration({{"failing_module", &FailingModule}, {"later_module", &LaterModule}});
    {
        ScopedPythonLock lock;
        EXPECT_FALSE(registration.Run());
        EXPECT_FALSE(registration.Run());
    }
    EXPECT_EQ(failingCreations, 1);
    EXPECT_EQ(laterCreations, 0) << "the modules after a failure are not registered";
    ASSERT_EQ(capture.log.messages.size(), 1u);
    EXPECT_NE(Zantiv::ToNarrowString(capture.log.messages[0]).find("no such module"), std::string::npos);
}

TEST(EmbeddedPython, AnEmptyScriptRunsNothingAndLogsNothing)
{
    ReportCapture capture;
    OpenContext context;
    ASSERT_TRUE(context.InitFromPythonScript("answer = 42", nullptr));
    EXPECT_FALSE(context.InitFromPythonScript("", "/scripts/empty.py"));
    EXPECT_FALSE(context.InitFromPythonScript(nullptr, nullptr));
    EXPECT_EQ(context.Name("answer"), "42") << "the namespace stays";
    EXPECT_TRUE(capture.log.messages.empty());
}

TEST(EmbeddedPython, OnlyAScriptWithAPathGetsItsFileAndItsFolderOnTheSearchPath)
{
    OpenContext context;
    const auto pathLength = []
    {
        ScopedPythonLock lock;
        return py::len(py::module_::import("sys").attr("path"));
    };
    const std::size_t before = pathLength();
    ASSERT_TRUE(context.InitFromPythonScript("seen = '__file__' in globals()", nullptr));
    EXPECT_EQ(context.Name("seen"), "False");
    EXPECT_EQ(pathLength(), before);
    ASSERT_TRUE(context.InitFromPythonScript("import sys\nseen = __file__ + ' ' + sys.path[-1]", "/scripts/sim.py"));
    EXPECT_EQ(context.Name("seen"), "/scripts/sim.py /scripts");
    EXPECT_EQ(pathLength(), before + 1);
}

TEST(EmbeddedPython, SearchFoldersAreAddedAsValuesOnce)
{
    OpenContext context;
    const auto count = [](const std::string& folder)
    {
        ScopedPythonLock lock;
        return py::module_::import("sys").attr("path").attr("count")(folder).cast<int>();
    };
    const std::string odd = "/tmp/it's'); import os; os.system('false";
    for (int run = 0; run < 3; ++run)
    {
        ASSERT_TRUE(context.InitFromPythonScript("x = 1", "/scripts/twice/sim.py", {odd, "/scripts/extra"}));
    }
    EXPECT_EQ(count("/scripts/twice"), 1);
    EXPECT_EQ(count("/scripts/extra"), 1);
    EXPECT_EQ(count(odd), 1) << "a folder is a value, never code";
}

TEST(EmbeddedPython, AFailingScriptIsLoggedAndKeepsWhatItDefinedBefore)
{
    ReportCapture capture;
    OpenContext context;
    EXPECT_FALSE(context.InitFromPythonScript("first = 1\nraise ValueError('broken')\nsecond = 2", nullptr));
    EXPECT_EQ(context.Name("first"), "1");
    EXPECT_EQ(context.Name("second"), "<missing>");
    ASSERT_EQ(capture.log.messages.size(), 1u);
    EXPECT_EQ(capture.log.levels[0], Zantiv::Log::Level::Error);
    const std::string text = Zantiv::ToNarrowString(capture.log.messages[0]);
    EXPECT_EQ(text.rfind("Python script evaluation failed: ValueError: broken", 0), 0u) << text;

    ASSERT_TRUE(context.InitFromPythonScript("third = 3", nullptr));
    EXPECT_EQ(context.Name("first"), "<missing>") << "a second run replaces the namespace";
    EXPECT_EQ(context.Name("__file__"), "<missing>");
    context.Reset();
    EXPECT_TRUE(context.IsInitialized());
    EXPECT_EQ(context.Name("third"), "<missing>");
}

} // namespace PythonContextTests
