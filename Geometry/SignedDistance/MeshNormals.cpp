/*
 * Turns triangles into face normals, then gathers those normals onto vertices and edges. The
 * caller obtains the face normals first and passes them to the vertex and edge functions, which
 * sum them with weights and reject a row count that differs from that of F. Weights come from the
 * measures further down: areas straight from V, angles by way of the squared edge lengths. Edges
 * shared between faces are found by sorting the vertex pair of each face side and merging equal
 * rows. Loops handed to ParallelRows write nothing but their own row, while those adding into
 * shared vertex or edge rows run serially.
 */
#include "Geometry/SignedDistance/MeshNormals.h"

#include "Geometry/SignedDistance/FaceIndexCheck.h"
#include "Geometry/SignedDistance/ParallelRows.h"
#include "Geometry/SignedDistance/SortMatrix.h"

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Zantiv::Geometry
{
namespace
{

constexpr int kMinimumParallelRows = 1000;

void CheckFaceNormalCount(const Eigen::MatrixX3i& F, const Eigen::MatrixX3d& faceNormals)
{
    // The summing loops index faceNormals by face number, so a shorter matrix would be read past
    // its end.
    if (faceNormals.rows() != F.rows())
    {
        throw std::invalid_argument("faceNormals.rows() == F.rows()");
    }
}

// Adds weight · normal to row `row` of `sums` when every component of the product is finite.
void AddFinite(Eigen::MatrixX3d& sums, Eigen::Index row, double weight, const Eigen::RowVector3d& normal)
{
    const Eigen::RowVector3d contribution = weight * normal;
    // A single NaN or infinity would spoil the whole sum and lose what the other faces gave to it,
    // so the contribution is dropped as a whole.
    if (contribution.allFinite())
    {
        sums.row(row) += contribution;
    }
}

} // namespace

void ComputeFaceNormals(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::RowVector3d& Z,
                        Eigen::MatrixX3d& faceNormals)
{
    CheckFaceVertexIndices(V.rows(), F);
    faceNormals.resize(F.rows(), 3);
    for (Eigen::Index f = 0; f < F.rows(); ++f)
    {
        const Eigen::RowVector3d v0 = V.row(F(f, 0));
        // Corners running counterclockwise as seen by the viewer give a normal towards the viewer:
        // (0,0,0), (1,0,0), (0,1,0) yields (0,0,1).
        const Eigen::RowVector3d n = (V.row(F(f, 1)) - v0).cross(V.row(F(f, 2)) - v0);
        const double length = std::sqrt(n(0) * n(0) + n(1) * n(1) + n(2) * n(2));
        // The first test also fails for NaN. Squaring can leave the range of double for extreme
        // sizes: perpendicular edges of length 1e-100 give a cross product of 1e-200, whose square
        // underflows to zero, so that face gets Z too.
        if (length > 0.0 && std::isfinite(length))
        {
            faceNormals.row(f) = n / length;
        }
        else
        {
            faceNormals.row(f) = Z;
        }
    }
}

void ComputeVertexNormals(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, VertexNormalWeighting weighting,
                          const Eigen::MatrixX3d& faceNormals, Eigen::MatrixX3d& vertexNormals)
{
    CheckFaceVertexIndices(V.rows(), F);
    CheckFaceNormalCount(F, faceNormals);

    Eigen::MatrixX3d weights;
    switch (weighting)
    {
    case VertexNormalWeighting::Uniform:
        weights.setOnes(F.rows(), 3);
        break;
    case VertexNormalWeighting::Angle:
    {
        Eigen::MatrixX3d squaredLengths;
        GetSquaredEdgeLengths(V, F, squaredLengths);
        GetInternalAngles(squaredLengths, weights);
        break;
    }
    default:
    {
        Eigen::VectorXd doubleAreas;
        GetDoubleAreas(V, F, doubleAreas);
        // All three corners of a face carry its double area, so the summing loop below can read
        // one weight per corner whatever the weighting.
        weights = doubleAreas.replicate(1, 3);
        break;
    }
    }

    Eigen::MatrixX3d sums = Eigen::MatrixX3d::Zero(V.rows(), 3);
    // Faces sharing a vertex add to the same row, so splitting this loop over threads would race;
    // the fixed order also keeps rounding repeatable.
    for (Eigen::Index f = 0; f < F.rows(); ++f)
    {
        for (Eigen::Index j = 0; j < 3; ++j)
        {
            AddFinite(sums, F(f, j), weights(f, j), faceNormals.row(f));
        }
    }
    for (Eigen::Index v = 0; v < sums.rows(); ++v)
    {
        const double length = sums.row(v).norm();
        // Normals that cancel exactly, as on two coincident faces of opposite winding, also end
        // here with length zero.
        if (length > 0.0 && std::isfinite(length))
        {
            sums.row(v) /= length;
        }
        else
        {
            sums.row(v).setZero();
        }
    }
    // The output is replaced at the very end, so an exception thrown earlier leaves the caller's
    // matrix as it was.
    vertexNormals = std::move(sums);
}

void ComputeEdgeNormals(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, EdgeNormalWeighting weighting,
                        const Eigen::MatrixX3d& faceNormals, Eigen::MatrixX3d& edgeNormals, Eigen::MatrixX2i& E,
                        Eigen::VectorXi& edgeSlotMap)
{
    CheckFaceVertexIndices(V.rows(), F);
    CheckFaceNormalCount(F, faceNormals);
    const Eigen::Index faceCount = F.rows();

    Eigen::MatrixX2i oriented;
    GetOrientedEdges(F, oriented);
    Eigen::MatrixX2i sorted;
    Eigen::MatrixX2i sortedFrom;
    // Neighbouring faces of consistent winding run along their shared edge in opposite directions;
    // sorting within each row turns both (5,2) and (2,5) into (2,5), so that they merge.
    SortMatrix(oriented, 2, true, sorted, sortedFrom);
    Eigen::MatrixX2i distinct;
    Eigen::VectorXi firstIndex;
    UniqueRows(sorted, distinct, firstIndex, edgeSlotMap);

    E.resize(distinct.rows(), 2);
    // Rows are copied from oriented, not from sorted, to keep the direction in which a face runs
    // along the edge.
    ParallelRows(
        distinct.rows(), [&](Eigen::Index u) { E.row(u) = oriented.row(firstIndex(u)); }, kMinimumParallelRows);

    Eigen::VectorXd doubleAreas;
    const bool byArea = weighting != EdgeNormalWeighting::Uniform;
    if (byArea)
    {
        GetDoubleAreas(V, F, doubleAreas);
    }

    edgeNormals.setZero(distinct.rows(), 3);
    for (Eigen::Index f = 0; f < faceCount; ++f)
    {
        const double weight = byArea ? doubleAreas(f) : 1.0;
        for (Eigen::Index j = 0; j < 3; ++j)
        {
            // This index must match the row layout of GetOrientedEdges: with 4 faces, face 1 and
            // corner 2 give entry 9.
            AddFinite(edgeNormals, edgeSlotMap(f + j * faceCount), weight, faceNormals.row(f));
        }
    }
}

void GetDoubleAreas(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, Eigen::VectorXd& doubleAreas)
{
    CheckFaceVertexIndices(V.rows(), F);
    doubleAreas.resize(F.rows());
    for (Eigen::Index f = 0; f < F.rows(); ++f)
    {
        const Eigen::RowVector3d r = V.row(F(f, 0)) - V.row(F(f, 2));
        const Eigen::RowVector3d s = V.row(F(f, 1)) - V.row(F(f, 2));
        double sum = 0.0;
        for (int d = 0; d < 3; ++d)
        {
            // Each pass gives one component of r × s, in the order z, x, y. For (0,0,0), (1,0,0),
            // (0,1,0), r is (0,-1,0) and s is (1,-1,0), so the components are 1, 0, 0 and the
            // double area is 1.
            const int x = d;
            const int y = (d + 1) % 3;
            const double component = r(x) * s(y) - r(y) * s(x);
            sum += component * component;
        }
        doubleAreas(f) = std::sqrt(sum);
    }
}

void GetSquaredEdgeLengths(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, Eigen::MatrixX3d& squaredLengths)
{
    CheckFaceVertexIndices(V.rows(), F);
    squaredLengths.resize(F.rows(), 3);
    ParallelRows(
        F.rows(),
        [&](Eigen::Index f)
        {
            squaredLengths(f, 0) = (V.row(F(f, 1)) - V.row(F(f, 2))).squaredNorm();
            squaredLengths(f, 1) = (V.row(F(f, 2)) - V.row(F(f, 0))).squaredNorm();
            squaredLengths(f, 2) = (V.row(F(f, 0)) - V.row(F(f, 1))).squaredNorm();
        },
        kMinimumParallelRows);
}

void GetInternalAngles(const Eigen::MatrixX3d& squaredLengths, Eigen::MatrixX3d& angles)
{
    angles.resize(squaredLengths.rows(), 3);
    ParallelRows(
        squaredLengths.rows(),
        [&](Eigen::Index f)
        {
            for (int d = 0; d < 3; ++d)
            {
                // The squared lengths a and b belong to the edges meeting at corner d, and c to
                // the one opposite. With squared lengths 9, 16 and 25, the corner opposite 25 has
                // cosine (9 + 16 - 25) / 24 = 0, a right angle.
                const double a = squaredLengths(f, (d + 1) % 3);
                const double b = squaredLengths(f, (d + 2) % 3);
                const double c = squaredLengths(f, d);
                const double s = std::sqrt(a * b);
                double cosine = (a + b - c) / (s + s);
                // Rounding can carry the cosine of a flat corner just past ±1. A zero-length edge gives a
                // non-finite quotient, which stays as it is and makes the angle not-a-number.
                if (std::isfinite(cosine))
                {
                    // Without the clamp, acos would return NaN for a cosine just below -1, and the
                    // vertex sum would lose a corner whose angle is about π.
                    cosine = std::clamp(cosine, -1.0, 1.0);
                }
                angles(f, d) = std::acos(cosine);
            }
        },
        kMinimumParallelRows);
}

void GetOrientedEdges(const Eigen::MatrixX3i& F, Eigen::MatrixX2i& edges)
{
    const Eigen::Index faceCount = F.rows();
    edges.resize(3 * faceCount, 2);
    for (Eigen::Index f = 0; f < faceCount; ++f)
    {
        edges.row(f) << F(f, 1), F(f, 2);
        edges.row(faceCount + f) << F(f, 2), F(f, 0);
        edges.row(2 * faceCount + f) << F(f, 0), F(f, 1);
    }
}

} // namespace Zantiv::Geometry
