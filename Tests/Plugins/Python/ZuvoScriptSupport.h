// Helpers of the zantiv_zuvo tests: scripts run with the module as z (each case a snippet that asserts what it
// sees), the statement form of an expected exception, and fixtures with the built solver library bound as the
// solver table.
#pragma once

#include "Plugins/Hirsuvel/Python/PythonContext.h"
#include "Tests/Support/BuiltSolverLibrary.h"
#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"

#include <gtest/gtest.h>
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Testing
{

/// Runs the script with zantiv_zuvo as z and the names given; the text of a Python error, or empty.
inline std::string RunZuvoScript(const std::string& script,
                                 const std::vector<std::pair<const char*, pybind11::object>>& names = {})
{
    pybind11::gil_scoped_acquire lock;
    try
    {
        pybind11::dict scope;
        scope["__builtins__"] = pybind11::module_::import("builtins");
        scope["z"] = pybind11::module_::import("zantiv_zuvo");
        for (const auto& [name, value] : names)
        {
            scope[name] = value;
        }
        pybind11::exec(script, scope, scope);
        return std::string();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
}

/// A statement that asserts that the given one raises the exception, with the text when one is given.
inline std::string ZuvoRaises(const std::string& statement, const std::string& exception,
                              const std::optional<std::string>& text = std::nullopt)
{
    const auto quoted = [](const std::string& value)
    {
        pybind11::gil_scoped_acquire lock;
        return pybind11::repr(pybind11::str(value)).cast<std::string>();
    };
    const std::string check = text ? "    assert str(e) == " + quoted(*text) + ", repr(str(e))\n" : "    pass\n";
    return "try:\n    " + statement + "\nexcept " + exception + " as e:\n" + check + "else:\n    assert False, " +
           quoted("no " + exception + " from " + statement) + "\n";
}

/// Scripts over the module: the interpreter started and the modules registered, its lock held by the test.
class ZuvoScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Plugins::Hirsuvel::InitializePython());
        lock.emplace();
    }
    void TearDown() override { lock.reset(); }

    /// Runs each case as a script of its own; a failing case is reported with its text.
    static void ExpectCases(const std::vector<std::string>& cases)
    {
        for (const auto& script : cases)
        {
            EXPECT_EQ(RunZuvoScript(script), "") << script;
        }
    }

    std::optional<pybind11::gil_scoped_acquire> lock;
};

/// The same with the built solver library bound.
class ZuvoLibraryTest : public ZuvoScriptTest
{
protected:
    void SetUp() override
    {
        ZuvoScriptTest::SetUp();
        ASSERT_TRUE(BindBuiltSolverLibrary());
    }
};

} // namespace Zantiv::Testing
