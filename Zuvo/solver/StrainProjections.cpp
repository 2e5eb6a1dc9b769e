#include "Zuvo/solver/StrainProjections.h"

#include <cmath>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// The multiplier of one component for the stiffness k: stretch towards 1 (on the length ratio when normalised),
// shear towards 0.
float ComponentMultiplier(bool stretch, float strain, float k, bool normalizeStretch, float weight)
{
    if (!stretch)
    {
        return k * strain / weight;
    }
    if (normalizeStretch)
    {
        const float s = std::sqrt(strain);
        return k * 2.0f * s * (s - 1.0f) / weight;
    }
    return k * (strain - 1.0f) / weight;
}

// Gradients of the strain component (i, j) with respect to the N - 1 edge vertices, and the component value;
// false when a normalised shear meets a vanishing column.
template <int Columns, class Q>
bool ComponentGradients(const Vector3 (&columns)[Columns], const Q& inverseRest, int i, int j, bool normalizeShear,
                        Vector3 (&gradients)[Columns + 1], float& strain)
{
    const Vector3& fi = columns[i];
    const Vector3& fj = columns[j];
    strain = fi.dot(fj);
    const bool normalised = i != j && normalizeShear;
    const float a = fi.norm();
    const float b = fj.norm();
    if (normalised && !(a > 0.0f && b > 0.0f))
    {
        return false;
    }
    const float s1 = normalised ? 1.0f / (a * b) : 1.0f;
    const float s3 = s1 * s1 * s1;
    gradients[0].setZero();
    for (int k = 0; k < Columns; ++k)
    {
        Vector3 g = fj * inverseRest(k, i) + fi * inverseRest(k, j);
        if (normalised)
        {
            g = s1 * g - strain * s3 * (b * b * fi * inverseRest(k, i) + a * a * fj * inverseRest(k, j));
        }
        gradients[k + 1] = g;
        gradients[0] -= g;
    }
    if (normalised)
    {
        strain *= s1;
    }
    return true;
}

} // namespace

bool InitStrainTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, Matrix2& inverseRestMatrix)
{
    const Vector3 edge = p1 - p0;
    const Vector3 normal = edge.cross(p2 - p0);
    if (!(edge.squaredNorm() > 0.0f) || !(normal.squaredNorm() > 0.0f))
    {
        return false;
    }
    const Vector3 xAxis = edge.normalized();
    const Vector3 yAxis = normal.cross(xAxis).normalized();
    const float a = edge.dot(xAxis);
    const float b = (p2 - p0).dot(xAxis);
    const float c = 0.0f;
    const float d = (p2 - p0).dot(yAxis);
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-6f)
    {
        return false;
    }
    const float s = static_cast<float>(1.0 / static_cast<double>(det));
    inverseRestMatrix << d * s, -b * s, -c * s, a * s;
    return true;
}

bool ProjectStrainTriangle(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                           const Matrix2& inverseRestMatrix, float xxStiffness, float yyStiffness, float xyStiffness,
                           bool normalizeStretch, bool normalizeShear, Vector3& corr0, Vector3& corr1, Vector3& corr2)
{
    Vector3 corrections[3] = {Vector3::Zero(), Vector3::Zero(), Vector3::Zero()};
    const Vector3 points[3] = {p0, p1, p2};
    const float w[3] = {w0, w1, w2};
    const int components[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    const float stiffness[3] = {xxStiffness, xyStiffness, yyStiffness};
    for (int component = 0; component < 3; ++component)
    {
        const int i = components[component][0];
        const int j = components[component][1];
        const Vector3 e1 = (points[1] + corrections[1]) - (points[0] + corrections[0]);
        const Vector3 e2 = (points[2] + corrections[2]) - (points[0] + corrections[0]);
        const Vector3 columns[2] = {e1 * inverseRestMatrix(0, 0) + e2 * inverseRestMatrix(1, 0),
                                    e1 * inverseRestMatrix(0, 1) + e2 * inverseRestMatrix(1, 1)};
        Vector3 g[3];
        float strain;
        if (!ComponentGradients(columns, inverseRestMatrix, i, j, normalizeShear, g, strain))
        {
            return false;
        }
        const float weight = w[0] * g[0].squaredNorm() + w[1] * g[1].squaredNorm() + w[2] * g[2].squaredNorm();
        if (weight == 0.0f)
        {
            continue;
        }
        const float multiplier = ComponentMultiplier(i == j, strain, stiffness[component], normalizeStretch, weight);
        for (int m = 0; m < 3; ++m)
        {
            corrections[m] -= multiplier * w[m] * g[m];
        }
    }
    corr0 = corrections[0];
    corr1 = corrections[1];
    corr2 = corrections[2];
    return true;
}

bool InitStrainTetrahedron(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                           Matrix3& inverseRestMatrix)
{
    Matrix3 M;
    M << p1 - p0, p2 - p0, p3 - p0;
    if (!(std::fabs(M.determinant()) > 1e-6f))
    {
        return false;
    }
    inverseRestMatrix = M.inverse();
    return true;
}

bool ProjectStrainTetrahedron(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                              const Vector3& p3, float w3, const Matrix3& inverseRestMatrix,
                              const Vector3& stretchStiffness, const Vector3& shearStiffness, bool normalizeStretch,
                              bool normalizeShear, Vector3& corr0, Vector3& corr1, Vector3& corr2, Vector3& corr3)
{
    Vector3 corrections[4] = {Vector3::Zero(), Vector3::Zero(), Vector3::Zero(), Vector3::Zero()};
    const Vector3 points[4] = {p0, p1, p2, p3};
    const float w[4] = {w0, w1, w2, w3};
    const int components[6][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}};
    for (const auto& component : components)
    {
        const int i = component[0];
        const int j = component[1];
        Matrix3 P;
        for (int k = 0; k < 3; ++k)
        {
            P.col(k) = (points[k + 1] + corrections[k + 1]) - (points[0] + corrections[0]);
        }
        const Vector3 columns[3] = {P * inverseRestMatrix.col(0), P * inverseRestMatrix.col(1),
                                    P * inverseRestMatrix.col(2)};
        Vector3 g[4];
        float strain;
        if (!ComponentGradients(columns, inverseRestMatrix, i, j, normalizeShear, g, strain))
        {
            return false;
        }
        float weight = 0.0f;
        for (int m = 0; m < 4; ++m)
        {
            weight += w[m] * g[m].squaredNorm();
        }
        if (std::fabs(weight) < 1e-6f)
        {
            continue;
        }
        const float k = i == j ? stretchStiffness[i] : shearStiffness[i + j - 1];
        const float multiplier = ComponentMultiplier(i == j, strain, k, normalizeStretch, weight);
        for (int m = 0; m < 4; ++m)
        {
            corrections[m] -= multiplier * w[m] * g[m];
        }
    }
    corr0 = corrections[0];
    corr1 = corrections[1];
    corr2 = corrections[2];
    corr3 = corrections[3];
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
