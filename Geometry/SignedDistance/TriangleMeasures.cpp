#include "Geometry/SignedDistance/TriangleMeasures.h"

#include "Geometry/SignedDistance/ParallelRows.h"
#include "Geometry/SignedDistance/SortMatrix.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Zantiv::Geometry
{
namespace
{

// Kahan's formula for twice the area of a triangle with edge lengths l0 >= l1 >= l2.
double DoubleAreaFromSortedLengths(double l0, double l1, double l2, double replacement)
{
    const double p = (l0 + (l1 + l2)) * (l2 - (l0 - l1)) * (l2 + (l0 - l1)) * (l0 + (l1 - l2));
    const double doubleArea = 0.5 * std::sqrt(p);
    return std::isnan(doubleArea) ? replacement : doubleArea;
}

} // namespace

double GetDoubleAreaFromCorners(const Eigen::RowVector3d& A, const Eigen::RowVector3d& B, const Eigen::RowVector3d& C)
{
    const Eigen::RowVector3d lengths((B - C).norm(), (C - A).norm(), (A - B).norm());
    Eigen::RowVector3d sorted;
    Eigen::RowVector3i order;
    SortMatrix(lengths, 2, false, sorted, order);
    return DoubleAreaFromSortedLengths(sorted(0), sorted(1), sorted(2), std::numeric_limits<double>::quiet_NaN());
}

void GetDoubleAreasFromEdgeLengths(const Eigen::MatrixX3d& lengths, double replacement, Eigen::VectorXd& doubleAreas)
{
    Eigen::MatrixX3d sorted;
    Eigen::MatrixX3i order;
    SortMatrix(lengths, 2, false, sorted, order);
    doubleAreas.resize(lengths.rows());
    ParallelRows(
        lengths.rows(),
        [&](Eigen::Index i)
        { doubleAreas(i) = DoubleAreaFromSortedLengths(sorted(i, 0), sorted(i, 1), sorted(i, 2), replacement); },
        1000);
}

Eigen::RowVector3d GetBarycentricCoordinates(const Eigen::RowVector3d& P, const Eigen::RowVector3d& A,
                                             const Eigen::RowVector3d& B, const Eigen::RowVector3d& C)
{
    const Eigen::RowVector3d e0 = B - A;
    const Eigen::RowVector3d e1 = C - A;
    const Eigen::RowVector3d e2 = P - A;
    const double d00 = e0.dot(e0);
    const double d01 = e0.dot(e1);
    const double d11 = e1.dot(e1);
    const double d20 = e2.dot(e0);
    const double d21 = e2.dot(e1);
    const double denominator = d00 * d11 - d01 * d01;
    const double b1 = (d11 * d20 - d01 * d21) / denominator;
    const double b2 = (d00 * d21 - d01 * d20) / denominator;
    return Eigen::RowVector3d(1.0 - (b1 + b2), b1, b2);
}

void ProjectPointToLine(const Eigen::RowVector3d& p, const Eigen::RowVector3d& s, const Eigen::RowVector3d& d,
                        double& t, double& squaredDistance)
{
    const Eigen::RowVector3d direction = d - s;
    t = -direction.dot(s - p) / direction.squaredNorm();
    squaredDistance = (p - ((1.0 - t) * s + t * d)).squaredNorm();
}

void ProjectPointToSegment(const Eigen::RowVector3d& p, const Eigen::RowVector3d& s, const Eigen::RowVector3d& d,
                           double& t, double& squaredDistance)
{
    ProjectPointToLine(p, s, d, t, squaredDistance);
    if (t < 0.0)
    {
        t = 0.0;
        squaredDistance = (p - s).squaredNorm();
    }
    else if (t > 1.0)
    {
        t = 1.0;
        squaredDistance = (p - d).squaredNorm();
    }
}

} // namespace Zantiv::Geometry
