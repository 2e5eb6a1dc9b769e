#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace MayaValueConversionsTests
{

using namespace Zantiv::Plugins::Autodesk::Maya;
using HairTestSupport::ExpectNear;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

namespace
{
// A rotation of 30 degrees about a tilted axis, a non-uniform scale and a translation, in the host's convention
// (row vectors, translation in row 3), with a projective fourth column that the hair's frames cannot hold.
MMatrix MakeHostMatrix()
{
    const double c = std::cos(0.5235987755982988);
    const double s = std::sin(0.5235987755982988);
    const double rows[4][4] = {
        {c * 2.0, s * 2.0, 0.0, 0.25}, {-s * 0.5, c * 0.5, 0.3, 0.0}, {0.1, -0.2, 1.5, 0.0}, {4.0, -5.0, 6.5, 1.0}};
    return MMatrix(rows);
}
} // namespace

TEST(MayaValueConversions, PointsKeepXyzAndSetOrDropW)
{
    ExpectNear(ToVector3(MPoint(1.5, -2.0, 3.25, 2.0)), Vector3(1.5f, -2.0f, 3.25f));
    const MPoint point = ToMPoint(Vector3(0.5f, -7.0f, 1e6f));
    EXPECT_EQ(point, MPoint(0.5, -7.0, 1e6, 1.0));
}

TEST(MayaValueConversions, MatricesMapPointsAsTheHostDoes)
{
    const MMatrix host = MakeHostMatrix();
    const StrandTransform frame = ToXform3(host);
    // Row k of the host matrix is column k of the frame.
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_FLOAT_EQ(frame(column, row), float(host(unsigned(row), unsigned(column)))) << row << column;
        }
    }
    // The frame maps a point where the host's row-vector product puts it (w = 1 on both sides).
    const Vector3 points[3] = {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-4, 0.5f, 7)};
    for (const Vector3& p : points)
    {
        const MPoint moved = ToMPoint(p) * ToMMatrix(frame);
        ExpectNear(frame.transformPoint(p), ToVector3(moved), 1e-4f);
        EXPECT_DOUBLE_EQ(moved.w, 1.0);
    }
    // Back to the host: the affine part survives, the fourth column becomes 0, 0, 0, 1.
    const MMatrix back = ToMMatrix(frame);
    for (unsigned row = 0; row < 4; ++row)
    {
        for (unsigned column = 0; column < 3; ++column)
        {
            EXPECT_NEAR(back(row, column), host(row, column), 1e-6) << row << column;
        }
        EXPECT_EQ(back(row, 3), row == 3 ? 1.0 : 0.0) << row;
    }
    ExpectNear(ToXform3(back), frame, 0.0f);
    EXPECT_TRUE(ToMMatrix(StrandTransform::Identity()) == MMatrix::identity);
}

} // namespace MayaValueConversionsTests
