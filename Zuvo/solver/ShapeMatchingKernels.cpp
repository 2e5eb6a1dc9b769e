#include "Zuvo/solver/ShapeMatchingKernels.h"

#include "Zuvo/solver/MatrixDecompositions.h"

#include <cmath>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

float Weight(float inverseMass)
{
    return static_cast<float>(1.0 / (static_cast<double>(inverseMass) + 1e-6));
}

// The weighted centre of the points; false when the weights sum to 0.
bool WeightedCentre(const Vector3* points, const float* inverseMasses, int n, Vector3& centre)
{
    Vector3 sum = Vector3::Zero();
    float weights = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float weight = Weight(inverseMasses[i]);
        sum += weight * points[i];
        weights += weight;
    }
    if (weights == 0.0f)
    {
        return false;
    }
    centre = sum / weights;
    return true;
}

} // namespace

bool InitShapeMatching(const Vector3* restPositions, const float* inverseMasses, int n, Vector3& restCentre,
                       Matrix3& inverseRestMatrix)
{
    inverseRestMatrix.setIdentity();
    restCentre.setZero();
    if (n <= 0 || !WeightedCentre(restPositions, inverseMasses, n, restCentre))
    {
        return false;
    }
    Matrix3 A = Matrix3::Zero();
    for (int i = 0; i < n; ++i)
    {
        const Vector3 q = restPositions[i] - restCentre;
        A += Weight(inverseMasses[i]) * q * q.transpose();
    }
    const float det = A.determinant();
    if (!(std::fabs(det) > 1e-6f))
    {
        return false;
    }
    inverseRestMatrix = A.inverse();
    return true;
}

bool ProjectShapeMatching(const Vector3* restPositions, const Vector3* positions, const float* inverseMasses, int n,
                          const Vector3& restCentre, const Matrix3& inverseRestMatrix, float stiffness,
                          bool allowStretch, Vector3* corrections, Matrix3* rotation)
{
    for (int i = 0; i < n; ++i)
    {
        corrections[i].setZero();
    }
    Vector3 centre;
    if (n <= 0 || !WeightedCentre(positions, inverseMasses, n, centre))
    {
        return false;
    }
    Matrix3 Apq = Matrix3::Zero();
    for (int i = 0; i < n; ++i)
    {
        Apq += Weight(inverseMasses[i]) * (positions[i] - centre) * (restPositions[i] - restCentre).transpose();
    }
    const Matrix3 T = Apq * inverseRestMatrix;
    Matrix3 R = T;
    if (!allowStretch)
    {
        PolarDecompositionIterative(T, 1e-6f, R);
    }
    for (int i = 0; i < n; ++i)
    {
        const Vector3 goal = centre + R * (restPositions[i] - restCentre);
        corrections[i] = stiffness * (goal - positions[i]);
    }
    if (rotation != nullptr)
    {
        *rotation = R;
    }
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
