#include "Private/Frames/TransformDecomposition.h"

#include "Geometry/Native/Rotations.h"

namespace Zantiv::Hirsuvel
{

namespace
{
/// The three axes of the transform, each divided by its length (lengths returned in lengths).
std::array<Vector3, 3> UnitAxes(const StrandTransform& transform, Vector3& lengths)
{
    std::array<Vector3, 3> axes;
    for (int k = 0; k < 3; ++k)
    {
        axes[std::size_t(k)] = transform.column(k);
        lengths[k] = axes[std::size_t(k)].length();
        if (lengths[k] > 0.0f)
        {
            axes[std::size_t(k)] /= lengths[k];
        }
    }
    for (int k = 0; k < 3; ++k)
    {
        if (lengths[k] > 0.0f)
        {
            continue;
        }
        const Vector3& next = axes[std::size_t((k + 1) % 3)];
        const Vector3& after = axes[std::size_t((k + 2) % 3)];
        Vector3 replacement = next.cross(after);
        const float length = replacement.length();
        if (lengths[(k + 1) % 3] > 0.0f && lengths[(k + 2) % 3] > 0.0f && length > 0.0f)
        {
            replacement /= length;
        }
        else
        {
            replacement = Vector3(0.0f, 0.0f, 0.0f);
            replacement[k] = 1.0f;
        }
        axes[std::size_t(k)] = replacement;
    }
    return axes;
}

std::array<float, 4> QuaternionOf(const std::array<Vector3, 3>& axes)
{
    float m[3][3];
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            m[j][i] = axes[std::size_t(j)][i];
        }
    }
    return Geometry::RotationMatrixToQuaternion(m);
}
} // namespace

TransformDecomposition DecomposeTransform(const StrandTransform& transform)
{
    TransformDecomposition parts;
    parts.position = transform.column(3);
    parts.rotation = QuaternionOf(UnitAxes(transform, parts.scale));
    return parts;
}

std::array<float, 4> GetRotationQuaternion(const StrandTransform& transform)
{
    Vector3 lengths;
    return QuaternionOf(UnitAxes(transform, lengths));
}

} // namespace Zantiv::Hirsuvel
