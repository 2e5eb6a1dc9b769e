// The curve table: values at the points' fractions for each point count, evaluated again only for another count
// or another curve.
#include "Private/CurveTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace CurveTableTests
{

using Zantiv::Hirsuvel::CurveTable;
using Zantiv::Hirsuvel::IFunction;

/// x * x + 0.25 (plus an offset), counting its evaluations.
class CountingCurve : public IFunction<float, float>
{
public:
    explicit CountingCurve(float offset = 0.0f)
        : offset_(offset)
    {
    }
    // Evaluation is const in the interface, so the counter has to be mutable.
    float Evaluate(float x) const override
    {
        ++evaluations;
        return x * x + 0.25f + offset_;
    }
    mutable int evaluations = 0;

private:
    float offset_;
};

// Point i of n lies at i / (n - 1), so five points step by 0.25. A single point is the special
// case, where that formula would divide by zero; it sits at 0. A count of 0 gives an empty table.
TEST(CurveTable, HoldsTheCurveAtEachPointsFraction)
{
    const struct
    {
        int count;
        std::vector<float> fractions;
    } cases[] = {
        {0, {}}, {1, {0.0f}}, {2, {0.0f, 1.0f}}, {3, {0.0f, 0.5f, 1.0f}}, {5, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    };
    const CountingCurve curve;
    CurveTable table;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        const std::vector<float>& values = table.For(curve, c.count);
        ASSERT_EQ(values.size(), c.fractions.size());
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_EQ(values[i], curve.Evaluate(c.fractions[i])) << "point " << i;
        }
    }
}

TEST(CurveTable, EvaluatesAgainOnlyForAnotherCountOrCurve)
{
    const CountingCurve curve, other(1.0f);
    CurveTable table;
    table.For(curve, 4);
    table.For(curve, 4);
    EXPECT_EQ(curve.evaluations, 4) << "a repeated count reuses the values";
    // The middle of three points is at 0.5, so the value is 0.25 + 0.25 = 0.5.
    EXPECT_EQ(table.For(curve, 3)[1], 0.5f);
    EXPECT_EQ(table.For(curve, 4)[3], 1.25f) << "back to four points after three";
    // 4 evaluations for the first call, 0 for its repeat, 3 for three points and 4 for the return
    // to four: 11 in all. The table holds the latest count alone, not one set of values per count.
    EXPECT_EQ(curve.evaluations, 11);
    // At fraction 0 the other curve gives 0 + 0.25 + 1 = 1.25, where reused values of the first
    // would give 0.25.
    EXPECT_EQ(table.For(other, 4)[0], 1.25f) << "another curve with the same count";
    EXPECT_EQ(other.evaluations, 4);
}

} // namespace CurveTableTests
