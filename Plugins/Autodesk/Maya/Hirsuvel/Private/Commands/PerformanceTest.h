// HvPerformanceTest: times Python test code inside Maya against the reference time of the test registry and
// records the outcome (see PerformanceTester). The result is true unless the outcome is "error" or "consistent
// fail".
#pragma once

#include "NativeTools/PerformanceTester.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MSyntax.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

inline constexpr char PerformanceTestName[] = "PerformanceTest";

class PerformanceTest : public HvBaseCommand<PerformanceTest, PerformanceTestName>
{
public:
    /// Throws std::logic_error "Bad MStatus" (reported) when Maya refuses a part of the syntax.
    static MSyntax CreateSyntax();
    /// Fails with a shown error for a missing test name or test code, failing set-up or test code, or a reset
    /// pattern that is not a regular expression; the registry is then not written.
    MStatus doIt(const MArgList& arguments) override;

    /// "HirsuvelMaya.default.Script.<Batch|Gui>.<Multithreaded|Singlethreaded>".
    static std::string GetModuleName();
    /// The surroundings the command's tester uses; tests replace them.
    static PerformanceTester::Surroundings& GetSurroundings();
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
