#include "Geometry/SignedDistance/SignedDistanceTree.h"

#include "Geometry/SignedDistance/FaceIndexCheck.h"
#include "Geometry/SignedDistance/MeshNormals.h"
#include "Geometry/SignedDistance/TriangleMeasures.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Zantiv::Geometry
{
namespace
{

constexpr double kSmallDoubleArea = 0.0001;
constexpr double kOnFeature = 1e-12;

} // namespace

void SignedDistanceTree::Prepare()
{
    root.Clear();
    faceNormals.resize(0, 3);
    vertexNormals.resize(0, 3);
    edgeNormals.resize(0, 3);
    E.resize(0, 2);
    edgeSlotMap.resize(0);
    CheckFaceVertexIndices(V.rows(), F);
    if (F.rows() == 0)
    {
        return;
    }
    root.Build(V, F);
    ComputeFaceNormals(V, F, Eigen::RowVector3d::Zero(), faceNormals);
    ComputeVertexNormals(V, F, VertexNormalWeighting::Angle, faceNormals, vertexNormals);
    ComputeEdgeNormals(V, F, EdgeNormalWeighting::Uniform, faceNormals, edgeNormals, E, edgeSlotMap);
}

void SignedDistanceTree::SignedDistance(const Eigen::MatrixX3d& P, Eigen::VectorXd& S, Eigen::VectorXi& I,
                                        Eigen::MatrixX3d& C, Eigen::MatrixX3d& N) const
{
    const Eigen::Index faceCount = F.rows();
    if (faceCount > 0 && (faceNormals.rows() != faceCount || vertexNormals.rows() != V.rows() ||
                          edgeSlotMap.size() != 3 * faceCount || edgeNormals.rows() != E.rows()))
    {
        throw std::logic_error("SignedDistanceTree::Prepare() has not run for V and F");
    }

    const Eigen::Index count = P.rows();
    S.resize(count);
    I.resize(count);
    C.resize(count, 3);
    N.resize(count, 3);
    for (Eigen::Index i = 0; i < count; ++i)
    {
        const Eigen::RowVector3d q = P.row(i);
        int face = -1;
        Eigen::RowVector3d closest = Eigen::RowVector3d::Zero();
        double squaredDistance = std::numeric_limits<double>::infinity();
        if (faceCount > 0 && q.allFinite())
        {
            squaredDistance =
                root.SquaredDistance(V, F, q, 0.0, std::numeric_limits<double>::infinity(), face, closest);
        }
        if (face < 0 || face >= faceCount)
        {
            S(i) = std::numeric_limits<double>::infinity();
            I(i) = -1;
            C.row(i).setZero();
            N.row(i).setZero();
            continue;
        }
        double sign = 1.0;
        Eigen::RowVector3d pseudonormal;
        GetPseudonormalSign(V, F, faceNormals, vertexNormals, edgeNormals, edgeSlotMap, q, face, closest, sign,
                            pseudonormal);
        S(i) = sign * std::sqrt(squaredDistance);
        I(i) = face;
        C.row(i) = closest;
        N.row(i) = pseudonormal;
    }
}

void GetPseudonormalSign(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::MatrixX3d& faceNormals,
                         const Eigen::MatrixX3d& vertexNormals, const Eigen::MatrixX3d& edgeNormals,
                         const Eigen::VectorXi& edgeSlotMap, const Eigen::RowVector3d& q, int f,
                         const Eigen::RowVector3d& c, double& sign, Eigen::RowVector3d& pseudonormal)
{
    const Eigen::Index faceCount = F.rows();
    const Eigen::RowVector3d A = V.row(F(f, 0));
    const Eigen::RowVector3d B = V.row(F(f, 1));
    const Eigen::RowVector3d Cc = V.row(F(f, 2));
    const double doubleArea = GetDoubleAreaFromCorners(A, B, Cc);

    if (doubleArea > kSmallDoubleArea)
    {
        const Eigen::RowVector3d b = GetBarycentricCoordinates(c, A, B, Cc);
        int onFeature = 0;
        for (int x = 0; x < 3; ++x)
        {
            onFeature += b(x) <= kOnFeature ? 1 : 0;
        }
        if (onFeature == 1)
        {
            int x = 0;
            while (!(b(x) <= kOnFeature))
            {
                ++x;
            }
            pseudonormal = edgeNormals.row(edgeSlotMap(x * faceCount + f));
        }
        else if (onFeature == 2)
        {
            int x = 0;
            while (!(b(x) > kOnFeature))
            {
                ++x;
            }
            pseudonormal = vertexNormals.row(F(f, x));
        }
        else
        {
            pseudonormal = faceNormals.row(f);
        }
    }
    else
    {
        bool found = false;
        for (int v = 0; v < 3 && !found; ++v)
        {
            if ((c - V.row(F(f, v))).norm() < kOnFeature)
            {
                pseudonormal = vertexNormals.row(F(f, v));
                found = true;
            }
        }
        for (int e = 0; e < 3 && !found; ++e)
        {
            double t = 0.0;
            double squaredDistance = 0.0;
            ProjectPointToSegment(c, V.row(F(f, (e + 1) % 3)), V.row(F(f, (e + 2) % 3)), t, squaredDistance);
            if (std::sqrt(squaredDistance) < kOnFeature)
            {
                pseudonormal = edgeNormals.row(edgeSlotMap(e * faceCount + f));
                found = true;
            }
        }
        if (!found)
        {
            pseudonormal = faceNormals.row(f);
        }
    }
    sign = (q - c).dot(pseudonormal) >= 0.0 ? 1.0 : -1.0;
}

} // namespace Zantiv::Geometry
