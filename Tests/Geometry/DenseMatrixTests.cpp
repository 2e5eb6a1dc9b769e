/*
 * Exercises dense float matrices, their LU and singular value decompositions and the linear solver
 * built for square and tall systems. Helpers build matrices from literal rows or seeded random
 * numbers, and results are compared element by element, either exactly or within a tolerance.
 * Where possible a factorisation is judged by multiplying its parts back together rather than by
 * fixed numbers. Failure has two forms here: a singular matrix just returns false, while wrong
 * shapes also leave a condition that the CheckRecorder, created before the calls, can read back.
 */
#include "Geometry/Native/MatrixDyn.h"
#include "Geometry/Native/MatrixLU.h"
#include "Geometry/Native/MatrixSVD.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace DenseMatrixTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;
using Dense = MatrixDyn<float>;

namespace
{

// Values are taken row by row. The iterator advances without looking at the end of the list, so
// the list must hold at least rows * columns numbers.
Dense FromRows(unsigned rows, unsigned columns, std::initializer_list<float> values)
{
    Dense m(rows, columns);
    auto it = values.begin();
    for (unsigned i = 0; i < rows; ++i)
    {
        for (unsigned j = 0; j < columns; ++j)
        {
            m(i, j) = *it++;
        }
    }
    return m;
}

// A fixed seed makes the matrix repeatable with a given standard library. Numbers are drawn down
// one column after another, so swapping the loops would give other matrices and could upset the
// tolerances of the tests that use them.
Dense Random(unsigned rows, unsigned columns, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    Dense m(rows, columns);
    for (unsigned j = 0; j < columns; ++j)
    {
        for (unsigned i = 0; i < rows; ++i)
        {
            m(i, j) = value(random);
        }
    }
    return m;
}

// ASSERT_EQ on the sizes leaves only this helper, which keeps the loops within both matrices; the
// calling test carries on. A tolerance of 0 demands equal values.
void ExpectNear(const Dense& a, const Dense& b, float tolerance)
{
    ASSERT_EQ(a.N(), b.N());
    ASSERT_EQ(a.M(), b.M());
    for (unsigned i = 0; i < a.N(); ++i)
    {
        for (unsigned j = 0; j < a.M(); ++j)
        {
            EXPECT_NEAR(a(i, j), b(i, j), tolerance) << i << ", " << j;
        }
    }
}

// Sets just the diagonal and so relies on a newly sized matrix holding zeros.
Dense Identity(unsigned n)
{
    Dense m(n, n);
    m.setDiagonal(1.0f);
    return m;
}

} // namespace

TEST(MatrixDyn, BasicOperations)
{
    CheckRecorder checks;
    const Dense m = FromRows(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(m(1, 0), 4.0f);
    const Dense t = m.transpose();
    EXPECT_EQ(t.N(), 3u);
    EXPECT_EQ(t(2, 1), 6.0f);
    // The entries are 1+4+9 = 14, 4+10+18 = 32 and 16+25+36 = 77; such small integers are exact in
    // float, so the tolerance can be 0.
    ExpectNear(m * t, FromRows(2, 2, {14, 32, 32, 77}), 0);

    Dense wide(3, 5);
    wide.setDiagonal(2.0f);
    EXPECT_EQ(wide(2, 2), 2.0f);
    EXPECT_EQ(wide(2, 3), 0.0f);

    // Start row 0, start column 1, then two rows and two columns: {2, 3} from the first row and
    // {5, 6} from the second.
    ExpectNear(m.get(0, 1, 2, 2), FromRows(2, 2, {2, 3, 5, 6}), 0);
    EXPECT_EQ(checks.Count(), 0u);

    // Rows 1 and 2 are asked of a matrix with two rows, 1 + 2 > 2, so the block comes back as
    // zeros in the requested size.
    const Dense outside = m.get(1, 1, 2, 2);
    ExpectNear(outside, Dense(2, 2), 0);
    EXPECT_EQ(checks.LastCondition(), "!( ( n + nc ) > N() || ( m + mc ) > M() )");

    // Shapes that do not multiply give zeros and a report instead of reading past the elements.
    ExpectNear(m * m, Dense(2, 3), 0);
    EXPECT_EQ(checks.LastCondition(), "a.M() == b.N()");
}

TEST(MatrixLU, FactorsAndPivots)
{
    MatrixLU<float> one;
    ASSERT_TRUE(one.decompose(FromRows(1, 1, {4})));
    EXPECT_EQ(one(0, 0), 4.0f);
    EXPECT_EQ(one.pivots()(0, 0), 0u);
    Dense inverse;
    ASSERT_TRUE(one.inverseIn(inverse));
    EXPECT_FLOAT_EQ(inverse(0, 0), 0.25f);

    // Equal absolute values in the pivot column: the upper row stays.
    MatrixLU<float> tie;
    ASSERT_TRUE(tie.decompose(FromRows(2, 2, {-2, 1, 2, 3})));
    EXPECT_EQ(tie.pivots()(0, 0), 0u);
    EXPECT_FLOAT_EQ(tie(1, 0), 1.0f); // the negated multiplier -(2 / -2)
    // Adding the multiplier 1 times the upper row's 1 to the 3 below gives 4.
    EXPECT_FLOAT_EQ(tie(1, 1), 4.0f);

    MatrixLU<float> swapped;
    ASSERT_TRUE(swapped.decompose(FromRows(3, 3, {1, 2, 3, 8, 1, 0, 2, 9, 1})));
    // The first column holds 1, 8 and 2, so the row with index 1 supplies the first pivot.
    EXPECT_EQ(swapped.pivots()(0, 0), 1u);
}

TEST(MatrixLU, InverseOfRandomMatrices)
{
    for (unsigned n : {2u, 3u, 5u, 8u})
    {
        Dense b = Random(n, n, n) * Random(n, n, n + 1);
        for (unsigned k = 0; k < n; ++k)
        {
            // Adds 2 to every eigenvalue of the product. The 1e-4 tolerance below needs a
            // reasonably conditioned matrix, so another shift or seed may call for another
            // tolerance.
            b(k, k) += 2.0f;
        }
        MatrixLU<float> lu;
        ASSERT_TRUE(lu.decompose(b));
        Dense inverse;
        ASSERT_TRUE(lu.inverseIn(inverse));
        ExpectNear(b * inverse, Identity(n), 1e-4f);
        // The factor object may receive its own inverse.
        ASSERT_TRUE(lu.inverseIn(lu));
        // Zero tolerance: writing over the factors must give the same values as writing to a
        // separate matrix. From here on lu holds the inverse instead of its factors.
        ExpectNear(static_cast<const Dense&>(lu), inverse, 0);
    }
}

TEST(MatrixLU, SingularAndNonSquareMatricesFail)
{
    CheckRecorder checks;
    MatrixLU<float> lu;
    // The rows are proportional: with 2 as pivot, the remaining element is 2 - 0.5 * 4 = 0
    // exactly.
    EXPECT_FALSE(lu.decompose(FromRows(2, 2, {1, 2, 2, 4})));
    EXPECT_TRUE(lu.isSingular());
    Dense inverse = FromRows(1, 1, {42});
    EXPECT_FALSE(lu.inverseIn(inverse));
    // A failed inverse leaves the caller's matrix as it was.
    EXPECT_EQ(inverse(0, 0), 42.0f);
    EXPECT_FALSE(lu.decompose(Dense(3, 3)));
    EXPECT_EQ(checks.Count(), 0u);

    // Rank one in floats: the residual pivot is rounding noise, not exactly zero.
    const Dense row = FromRows(1, 2, {0.3f, 0.7f});
    // The product is about {0.09, 0.21; 0.21, 0.49}, and 0.21 - (0.09 / 0.21) * 0.49 is zero only
    // in exact arithmetic, so the singularity test has to allow for rounding.
    EXPECT_FALSE(lu.decompose(row.transpose() * row));

    EXPECT_FALSE(lu.decompose(Dense(2, 3)));
    EXPECT_EQ(checks.LastCondition(), "a.N() == a.M()");
}

TEST(MatrixSVD, DecomposesAndSolves)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        const Dense a = Random(7, 4, seed);
        MatrixSVD<float> svd;
        ASSERT_TRUE(svd.decompose(a));
        // U · diag(W) · Vᵀ gives the matrix back; U's first n columns and V are orthonormal.
        Dense w(4, 4);
        for (unsigned k = 0; k < 4; ++k)
        {
            EXPECT_GE(svd.W()(k, 0), 0.0f);
            w(k, k) = svd.W()(k, 0);
        }
        const Dense uThin = svd.U().get(0, 0, 7, 4);
        ExpectNear(uThin * w * svd.V().transpose(), a, 1e-5f);
        ExpectNear(svd.V().transpose() * svd.V(), Identity(4), 1e-5f);
        ExpectNear(uThin.transpose() * uThin, Identity(4), 1e-5f);

        // Least squares: the residual is orthogonal to the columns of a.
        const Dense b = Random(7, 2, seed + 10);
        Dense x;
        ASSERT_TRUE(svd.solve(b, x, 0));
        // Holds the product a * x; the actual residual is formed in difference below.
        const Dense residual = a * x;
        Dense difference(7, 2);
        for (unsigned i = 0; i < 7; ++i)
        {
            for (unsigned j = 0; j < 2; ++j)
            {
                difference(i, j) = residual(i, j) - b(i, j);
            }
        }
        // The normal equations: aᵀ(a x - b) = 0 for both right-hand sides at once.
        ExpectNear(a.transpose() * difference, Dense(4, 2), 1e-5f);
    }
}

TEST(MatrixSVD, RankDeficiencyAndShapes)
{
    CheckRecorder checks;
    // The second column repeats the first: one singular value vanishes.
    const Dense a = FromRows(3, 2, {1, 1, 2, 2, 3, 3});
    MatrixSVD<float> svd;
    ASSERT_TRUE(svd.decompose(a));
    Dense x;
    // Here false signals the lost rank, yet x is still filled. With mismatched sizes, as further
    // down, false means that the output was not touched.
    EXPECT_FALSE(svd.solve(FromRows(3, 1, {1, 2, 3}), x, 0));
    ASSERT_EQ(x.N(), 2u);
    // Any x whose two elements add up to 1 solves the system; (0.5, 0.5) is the shortest, with
    // length 0.71 against 1 for (1, 0).
    EXPECT_NEAR(x(0, 0), 0.5f, 1e-5f); // the minimum-norm solution
    EXPECT_NEAR(x(1, 0), 0.5f, 1e-5f);
    EXPECT_EQ(checks.Count(), 0u);

    Dense untouched = FromRows(1, 1, {3});
    EXPECT_FALSE(svd.solve(FromRows(2, 1, {1, 2}), untouched, 0));
    EXPECT_EQ(untouched(0, 0), 3.0f);
    EXPECT_EQ(checks.LastCondition(), "B.N() == U_.N()");

    EXPECT_FALSE(svd.decompose(Dense(2, 3)));
    EXPECT_EQ(checks.LastCondition(), "M >= N");

    // A zero matrix decomposes into zero singular values.
    ASSERT_TRUE(svd.decompose(Dense(3, 3)));
    EXPECT_EQ(svd.W()(0, 0), 0.0f);
}

TEST(MatrixSVD, SweepsAreBounded)
{
    CheckRecorder checks;
    const Dense a = Random(6, 6, 4);
    MatrixSVD<float> svd;
    EXPECT_TRUE(svd.decompose(a));
    EXPECT_EQ(checks.Count(), 0u);

    // A single sweep per singular value cannot diagonalise a full matrix: the decomposition stops and fails.
    svd.setMaxSweeps(1);
    EXPECT_FALSE(svd.decompose(a));
    EXPECT_EQ(checks.LastCondition(), "sweeps < maxSweeps_");

    // Values spread over a wide range still converge within the default bound; NaN fails.
    Dense wild = Random(6, 6, 4);
    // The entries span 36 powers of ten, while even their squares, 1e36 and 1e-36, remain normal
    // floats.
    wild(0, 0) = 1e18f;
    wild(5, 5) = 1e-18f;
    // The limit of one sweep stays set on svd, so a new object is needed to get the default bound.
    MatrixSVD<float> fresh;
    EXPECT_TRUE(fresh.decompose(wild));
    Dense broken = Random(4, 4, 5);
    broken(1, 2) = std::nanf("");
    EXPECT_FALSE(fresh.decompose(broken));
}

TEST(SolveLinearSystem, SquareAndTall)
{
    CheckRecorder checks;
    const Dense a = FromRows(2, 2, {2, 1, 1, 3});
    Dense x;
    ASSERT_TRUE(solveLinearSystem(a, FromRows(2, 1, {3, 5}), x));
    // Check: 2 * 0.8 + 1.4 = 3 and 0.8 + 3 * 1.4 = 5.
    EXPECT_NEAR(x(0, 0), 0.8f, 1e-6f);
    EXPECT_NEAR(x(1, 0), 1.4f, 1e-6f);

    const Dense tall = FromRows(3, 2, {1, 0, 0, 1, 1, 1});
    // The third equation is the sum of the first two, 1 + 2 = 3, so the least-squares answer
    // solves the system exactly.
    ASSERT_TRUE(solveLinearSystem(tall, FromRows(3, 1, {1, 2, 3}), x));
    EXPECT_NEAR(x(0, 0), 1.0f, 1e-5f);
    EXPECT_NEAR(x(1, 0), 2.0f, 1e-5f);

    Dense kept = FromRows(1, 1, {9});
    // The second row is twice the first, so the system is singular and the output must keep its 9.
    EXPECT_FALSE(solveLinearSystem(FromRows(2, 2, {1, 2, 2, 4}), FromRows(2, 1, {1, 1}), kept));
    EXPECT_EQ(kept(0, 0), 9.0f);
    EXPECT_FALSE(solveLinearSystem(Dense(2, 3), Dense(2, 1), kept));
    EXPECT_EQ(kept(0, 0), 9.0f);
}

} // namespace DenseMatrixTests
