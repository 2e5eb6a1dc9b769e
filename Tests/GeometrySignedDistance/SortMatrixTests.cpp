/*
 * Checks matrix sorting and row deduplication in two ways: small inputs with hand-worked results,
 * and seeded random inputs whose outputs are tested for properties such as order and completeness.
 * Sorting returns the sorted values together with the source index of each one, so the tests can
 * trace outputs back to the input. Deduplication returns two maps, one from distinct rows to input
 * rows and one the other way, and the tests follow both.
 */
#include "Geometry/SignedDistance/SortMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace Zantiv::Geometry
{
namespace SortMatrixTests
{

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SortMatrixTest, SmallSlicesFollowTheCompareAndSwapRules)
{
    {
        const Eigen::RowVector3d x(3, 1, 2);
        Eigen::RowVector3d y;
        Eigen::RowVector3i ix;
        // Dimension 2 sorts within each row. Descending, 3, 1, 2 becomes 3, 2, 1, taken from
        // columns 0, 2 and 1, which is what ix records.
        SortMatrix(x, 2, false, y, ix);
        EXPECT_EQ(y, Eigen::RowVector3d(3, 2, 1));
        EXPECT_EQ(ix, Eigen::RowVector3i(0, 2, 1));
    }
    {
        Eigen::MatrixX2i x(3, 2);
        x << 5, 2, 4, 4, -1, 7;
        Eigen::MatrixX2i y;
        Eigen::MatrixX2i ix;
        SortMatrix(x, 2, true, y, ix);
        Eigen::MatrixX2i expectedY(3, 2);
        expectedY << 2, 5, 4, 4, -1, 7;
        Eigen::MatrixX2i expectedIX(3, 2);
        expectedIX << 1, 0, 0, 1, 0, 1;
        EXPECT_EQ(y, expectedY);
        EXPECT_EQ(ix, expectedIX);
    }
    {
        // Equal entries keep their order in either direction.
        const Eigen::RowVector3d x(1, 1, 0);
        Eigen::RowVector3d y;
        Eigen::RowVector3i ix;
        SortMatrix(x, 2, false, y, ix);
        EXPECT_EQ(ix, Eigen::RowVector3i(0, 1, 2));
        // The 0 moves from column 2 to the front while the two ones stay in input order, giving 2,
        // 0, 1.
        SortMatrix(x, 2, true, y, ix);
        EXPECT_EQ(y, Eigen::RowVector3d(0, 1, 1));
        EXPECT_EQ(ix, Eigen::RowVector3i(2, 0, 1));
    }
}

TEST(SortMatrixTest, ThreeEntrySlicesUseSwapsAndLongerSlicesAComparisonSort)
{
    // A not-a-number value never swaps in the three-entry steps, but sorts last in the comparison sort.
    Eigen::MatrixX3d column3(3, 3);
    column3.col(0) << kNaN, 2, 1;
    column3.col(1) << 3, 2, 1;
    column3.col(2) << 1, 2, 3;
    Eigen::MatrixX3d y;
    Eigen::MatrixX3i ix;
    // Dimension 1 sorts within each column. In column 0 every comparison with the NaN is false, so
    // it stays in row 0 while 2 and 1 change places, giving source rows 0, 2, 1.
    SortMatrix(column3, 1, true, y, ix);
    EXPECT_TRUE(std::isnan(y(0, 0)));
    EXPECT_EQ(y(1, 0), 1);
    EXPECT_EQ(y(2, 0), 2);
    EXPECT_EQ(ix.col(0), Eigen::Vector3i(0, 2, 1));
    EXPECT_EQ(ix.col(1), Eigen::Vector3i(2, 1, 0));
    EXPECT_EQ(ix.col(2), Eigen::Vector3i(0, 1, 2));

    Eigen::MatrixX3d column4(4, 3);
    column4.col(0) << kNaN, 2, 1, 0;
    column4.col(1) << 4, 3, 2, 1;
    column4.col(2) << 0, 1, 2, 3;
    Eigen::MatrixX3d y4;
    Eigen::MatrixX3i ix4;
    SortMatrix(column4, 1, true, y4, ix4);
    // With four entries the NaN moves from row 0 to the last row, behind 0, 1, 2 from rows 3, 2,
    // 1.
    EXPECT_EQ(ix4.col(0), Eigen::Vector4i(3, 2, 1, 0));
    EXPECT_TRUE(std::isnan(y4(3, 0)));
    EXPECT_EQ(ix4.col(1), Eigen::Vector4i(3, 2, 1, 0));
    SortMatrix(column4, 1, false, y4, ix4);
    EXPECT_EQ(ix4.col(2), Eigen::Vector4i(3, 2, 1, 0));
}

TEST(SortMatrixTest, RandomSlicesAreSortedPermutationsOfTheirInput)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-5, 5);
    for (const Eigen::Index rows : {1, 2, 3, 4, 9, 40})
    {
        Eigen::MatrixXd x(rows, 6);
        for (Eigen::Index i = 0; i < x.size(); ++i)
        {
            x(i) = value(random);
        }
        for (int dim : {1, 2})
        {
            for (bool ascending : {true, false})
            {
                Eigen::MatrixXd y;
                Eigen::MatrixXi ix;
                SortMatrix(x, dim, ascending, y, ix);
                ASSERT_EQ(y.rows(), x.rows());
                ASSERT_EQ(ix.cols(), x.cols());
                // A slice is a column for dimension 1 and a row for dimension 2, so column lengths
                // vary from 1 to 40 while rows have six entries.
                const Eigen::Index slices = dim == 1 ? x.cols() : x.rows();
                const Eigen::Index length = dim == 1 ? x.rows() : x.cols();
                for (Eigen::Index s = 0; s < slices; ++s)
                {
                    std::vector<bool> used(static_cast<std::size_t>(length), false);
                    for (Eigen::Index k = 0; k < length; ++k)
                    {
                        const double sorted = dim == 1 ? y(k, s) : y(s, k);
                        const int from = dim == 1 ? ix(k, s) : ix(s, k);
                        // As many indices as entries, with no repeat, must cover the whole slice,
                        // so no entry is lost or doubled.
                        ASSERT_FALSE(used[from]);
                        used[from] = true;
                        ASSERT_EQ(sorted, dim == 1 ? x(from, s) : x(s, from));
                        if (k > 0)
                        {
                            const double previous = dim == 1 ? y(k - 1, s) : y(s, k - 1);
                            ASSERT_TRUE(ascending ? previous <= sorted : previous >= sorted);
                        }
                    }
                }
            }
        }
    }
}

TEST(SortMatrixTest, ParallelThreeEntrySortEqualsSerialSortOfItsParts)
{
    // 40000 rows are spread over threads; halves of 20000 are not split the same way, slices of 10000 run
    // serially. Every way gives the same bits.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-1, 1);
    Eigen::MatrixX3d x(40000, 3);
    for (Eigen::Index i = 0; i < x.size(); ++i)
    {
        x(i) = value(random);
    }
    Eigen::MatrixX3d whole;
    Eigen::MatrixX3i wholeIX;
    // Rows are sorted independently, so a block of output rows depends on the same block of input
    // rows alone and can be compared with a separate sort of that block.
    SortMatrix(x, 2, false, whole, wholeIX);
    for (Eigen::Index begin = 0; begin < x.rows(); begin += 10000)
    {
        const Eigen::MatrixX3d part = x.middleRows(begin, 10000);
        Eigen::MatrixX3d y;
        Eigen::MatrixX3i ix;
        SortMatrix(part, 2, false, y, ix);
        ASSERT_EQ(y, whole.middleRows(begin, 10000));
        ASSERT_EQ(ix, wholeIX.middleRows(begin, 10000));
    }
}

TEST(SortMatrixTest, RefusesAnUnknownDimension)
{
    const Eigen::MatrixX3d x = Eigen::MatrixX3d::Zero(2, 3);
    Eigen::MatrixX3d y;
    Eigen::MatrixX3i ix;
    EXPECT_THROW(SortMatrix(x, 3, true, y, ix), std::invalid_argument);
    EXPECT_THROW(SortMatrix(x, 0, true, y, ix), std::invalid_argument);
}

TEST(SortRowsTest, OrdersRowsLexicographically)
{
    Eigen::MatrixX3d x(5, 3);
    x << 1, 2, 3, //
        0, 9, 9,  //
        1, 2, 2,  //
        1, 1, 7,  //
        0, 9, 9;
    Eigen::MatrixX3d y;
    Eigen::VectorXi ix;
    SortRows(x, true, y, ix);
    // Rows 1 and 4 are both 0, 9, 9 and keep their input order; then 1, 1, 7 comes before 1, 2, 2
    // by its second column, and that before 1, 2, 3 by its third.
    EXPECT_EQ(ix, (Eigen::VectorXi(5) << 1, 4, 3, 2, 0).finished());
    for (Eigen::Index j = 0; j < 5; ++j)
    {
        EXPECT_EQ(y.row(j), x.row(ix(j)));
    }
    SortRows(x, false, y, ix);
    // This is not the ascending result reversed: the equal rows 1 and 4 still appear in input
    // order.
    EXPECT_EQ(ix, (Eigen::VectorXi(5) << 0, 2, 3, 1, 4).finished());
}

TEST(UniqueRowsTest, FindsDistinctRowsAndMapsEveryRow)
{
    Eigen::MatrixX2i a(4, 2);
    a << 2, 5, 1, 3, 2, 5, 0, 9;
    Eigen::MatrixX2i c;
    Eigen::VectorXi firstIndex;
    Eigen::VectorXi distinctIndex;
    UniqueRows(a, c, firstIndex, distinctIndex);
    Eigen::MatrixX2i expected(3, 2);
    expected << 0, 9, 1, 3, 2, 5;
    EXPECT_EQ(c, expected);
    // The distinct rows are sorted, so 2, 5 is row 2 of c, and input rows 0 and 2 both map to it.
    EXPECT_EQ(distinctIndex, Eigen::Vector4i(2, 1, 2, 0));
    EXPECT_EQ(firstIndex(0), 3);
    EXPECT_EQ(firstIndex(1), 1);
    EXPECT_TRUE(firstIndex(2) == 0 || firstIndex(2) == 2);

    Eigen::MatrixX2i none(0, 2);
    // The outputs still hold the earlier results, so this also checks that they shrink to zero.
    UniqueRows(none, c, firstIndex, distinctIndex);
    EXPECT_EQ(c.rows(), 0);
    EXPECT_EQ(firstIndex.size(), 0);
    EXPECT_EQ(distinctIndex.size(), 0);
}

TEST(UniqueRowsTest, RandomRowsRoundTripThroughTheirDistinctRows)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> value(0, 4);
    Eigen::MatrixX2i a(500, 2);
    for (Eigen::Index i = 0; i < a.size(); ++i)
    {
        a(i) = value(random);
    }
    Eigen::MatrixX2i c;
    Eigen::VectorXi firstIndex;
    Eigen::VectorXi distinctIndex;
    UniqueRows(a, c, firstIndex, distinctIndex);
    // Two columns of five values allow 25 different rows; with 500 draws it is very unlikely that
    // one is absent.
    EXPECT_EQ(c.rows(), 25);
    for (Eigen::Index u = 1; u < c.rows(); ++u)
    {
        // Strict lexicographic order shows at once that the rows are sorted and that none repeats.
        ASSERT_TRUE(c(u - 1, 0) < c(u, 0) || (c(u - 1, 0) == c(u, 0) && c(u - 1, 1) < c(u, 1)));
    }
    for (Eigen::Index i = 0; i < a.rows(); ++i)
    {
        ASSERT_EQ(a.row(i), c.row(distinctIndex(i)));
    }
    for (Eigen::Index u = 0; u < c.rows(); ++u)
    {
        ASSERT_EQ(a.row(firstIndex(u)), c.row(u));
    }
}

TEST(UniqueRowsTest, RowsWithNotANumberAreMergedConsistently)
{
    Eigen::MatrixX3d a(4, 3);
    a << kNaN, 1, 2, //
        0, 0, 0,     //
        kNaN, 1, 2,  //
        0, 0, kNaN;
    Eigen::MatrixX3d c;
    Eigen::VectorXi firstIndex;
    Eigen::VectorXi distinctIndex;
    UniqueRows(a, c, firstIndex, distinctIndex);
    ASSERT_EQ(c.rows(), 3);
    // Rows 0 and 2 count as one row although NaN does not compare equal to itself. NaN also orders
    // after numbers, so the distinct rows are 0, 0, 0, then 0, 0, NaN, then NaN, 1, 2.
    EXPECT_EQ(distinctIndex, Eigen::Vector4i(2, 0, 2, 1));
}

} // namespace

} // namespace SortMatrixTests
} // namespace Zantiv::Geometry
