#include "Zuvo/solver/PointInverseMassMatrix.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

void ComputePointInverseMassMatrix(const Vector3& connector, float inverseMass, const Vector3& centreOfMass,
                                   const Matrix3& inverseInertia, Matrix3& K)
{
    if (inverseMass == 0.0f)
    {
        K.setZero();
        return;
    }
    const Vector3 r = connector - centreOfMass;
    const float a = r.x();
    const float b = r.y();
    const float c = r.z();
    const Matrix3& J = inverseInertia;
    const float j00 = J(0, 0);
    const float j11 = J(1, 1);
    const float j22 = J(2, 2);
    const float j01 = J(0, 1);
    const float j02 = J(0, 2);
    const float j12 = J(1, 2);

    K(0, 0) = c * c * j11 - 2.0f * j12 * (b * c) + b * b * j22 + inverseMass;
    K(1, 1) = c * c * j00 - 2.0f * j02 * (a * c) + a * a * j22 + inverseMass;
    K(2, 2) = b * b * j00 - 2.0f * j01 * (a * b) + a * a * j11 + inverseMass;

    K(0, 1) = (a * c) * j12 - c * c * j01 + (b * c) * j02 - (a * b) * j22;
    K(0, 2) = (b * c) * j01 - (a * c) * j11 - b * b * j02 + (a * b) * j12;
    K(1, 2) = (a * c) * j01 - (b * c) * j00 + (a * b) * j02 - a * a * j12;

    K(1, 0) = K(0, 1);
    K(2, 0) = K(0, 2);
    K(2, 1) = K(1, 2);
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
