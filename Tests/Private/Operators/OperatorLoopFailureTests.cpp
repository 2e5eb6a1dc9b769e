// A strand operator whose parallel strand loop throws reports it through its result instead of passing it off as
// success or letting the exception out.
#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/Operators/Strands/Curler.h"
#include "Private/Operators/Strands/Frizzer.h"
#include "Private/Operators/Strands/Gravity.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace OperatorLoopFailureTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using namespace OperatorTestSupport;
using HairTestSupport::ReportCapture;
using Ramp = IFunction<float, float>;

// A ramp that fails whenever it is evaluated, as a broken host ramp could.
class ThrowingRamp final : public Ramp
{
public:
    float Evaluate(float) const override { throw std::runtime_error("the ramp cannot be read"); }
};

// Forty straight strands of four points; the operators below evaluate their ramp inside the strand loop.
void FillStrands(TestHair& hair)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 40; ++s)
    {
        strands.push_back(StraightStrand(Vector3(float(s), 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), 4));
    }
    HairTestSupport::FillHair(hair, strands);
}

struct Case
{
    const char* name;
    std::function<bool(TestHair& hair, const Ramp* ramp)> apply;
};

const Case Cases[] = {
    {"Gravity",
     [](TestHair& hair, const Ramp* ramp)
     {
         Gravity gravity(hair, ramp);
         return gravity.Apply(nullptr);
     }},
    {"Curl",
     [](TestHair& hair, const Ramp* ramp)
     {
         Curler curler;
         curler.SetRestrictToFlagged(false);
         curler.SetMagnitudeCurve(ramp);
         return curler.Apply(hair);
     }},
    {"Frizz",
     [](TestHair& hair, const Ramp* ramp)
     {
         Frizzer frizzer(hair, ramp);
         frizzer.SetFloat(Frizzer::Parameter_Amount, 1.0f);
         return frizzer.Apply(nullptr);
     }},
};

} // namespace

TEST(OperatorLoopFailure, ApplyIsFalseWhenTheStrandLoopThrows)
{
    const ConstantRamp working(0.5f);
    const ThrowingRamp broken;
    for (bool parallel : {true, false})
    {
        const bool previous = ParallelLoopsEnabled.exchange(parallel);
        for (const Case& c : Cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << (parallel ? " parallel" : " serial"));
            TestHair fine;
            FillStrands(fine);
            EXPECT_TRUE(c.apply(fine, &working));

            ReportCapture capture;
            TestHair failing;
            FillStrands(failing);
            bool result = true;
            EXPECT_NO_THROW(result = c.apply(failing, &broken));
            EXPECT_FALSE(result);
            EXPECT_EQ(capture.log.Count(L"A parallel loop stopped on an error: the ramp cannot be read"), 1);
        }
        ParallelLoopsEnabled.store(previous);
    }
}

} // namespace OperatorLoopFailureTests
