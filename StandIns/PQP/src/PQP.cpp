#include "PQP.h"

#include "Geometry/Native/AabbTree.h"
#include "Geometry/Native/ClosestPointOnTriangle.h"

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <limits>

using Vec = Eigen::Vector3f;
using Mat = Eigen::Matrix3f;

struct PQP_Model::Data
{
    enum class State
    {
        Empty,
        Building,
        Built
    };
    State state = State::Empty;
    Zantiv::Geometry::IndexedTriangles soup;
    std::vector<int> ids;
    std::unique_ptr<Zantiv::Geometry::AabbTree> tree;

    Vec Corner(std::size_t triangle, int corner) const
    {
        const Zantiv::Geometry::Vector3& v = soup.vertices[3 * triangle + static_cast<std::size_t>(corner)];
        return Vec(v[0], v[1], v[2]);
    }
};

namespace
{

struct Triangle
{
    Vec corners[3];
};

Mat ToMatrix(PQP_REAL R[3][3])
{
    Mat M;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            M(r, c) = R[r][c];
        }
    }
    return M;
}

// Model 2's triangle in model 1's frame.
Triangle Placed(const PQP_Model::Data& model, std::size_t triangle, const Mat& rotation, const Vec& translation)
{
    Triangle placed;
    for (int corner = 0; corner < 3; ++corner)
    {
        placed.corners[corner] = rotation * model.Corner(triangle, corner) + translation;
    }
    return placed;
}

Zantiv::Geometry::Vector3 ToGeometry(const Vec& v)
{
    return Zantiv::Geometry::Vector3(v.x(), v.y(), v.z());
}

Vec PointOnTriangle(const Vec& point, const Triangle& t)
{
    float weights[3];
    Zantiv::Hirsuvel::GetClosestPointOnTriangleWeights(ToGeometry(point), ToGeometry(t.corners[0]),
                                                       ToGeometry(t.corners[1]), ToGeometry(t.corners[2]), weights);
    return weights[0] * t.corners[0] + weights[1] * t.corners[1] + weights[2] * t.corners[2];
}

// Closest points of two segments by clamped parameters.
void SegmentPoints(const Vec& p0, const Vec& p1, const Vec& q0, const Vec& q1, Vec& a, Vec& b)
{
    const Vec d1 = p1 - p0;
    const Vec d2 = q1 - q0;
    const Vec r = p0 - q0;
    const float aa = d1.squaredNorm();
    const float ee = d2.squaredNorm();
    const float f = d2.dot(r);
    float s = 0.0f;
    float t = 0.0f;
    if (aa <= 1e-12f && ee <= 1e-12f)
    {
        a = p0;
        b = q0;
        return;
    }
    if (aa <= 1e-12f)
    {
        t = std::clamp(f / ee, 0.0f, 1.0f);
    }
    else
    {
        const float c = d1.dot(r);
        if (ee <= 1e-12f)
        {
            s = std::clamp(-c / aa, 0.0f, 1.0f);
        }
        else
        {
            const float bb = d1.dot(d2);
            const float denominator = aa * ee - bb * bb;
            s = denominator > 0.0f ? std::clamp((bb * f - c * ee) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (bb * s + f) / ee;
            if (t < 0.0f)
            {
                t = 0.0f;
                s = std::clamp(-c / aa, 0.0f, 1.0f);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = std::clamp((bb - c) / aa, 0.0f, 1.0f);
            }
        }
    }
    a = p0 + s * d1;
    b = q0 + t * d2;
}

// Separating-axis test of two triangles; touching triangles intersect.
bool TrianglesIntersect(const Triangle& a, const Triangle& b)
{
    const Vec ea[3] = {a.corners[1] - a.corners[0], a.corners[2] - a.corners[1], a.corners[0] - a.corners[2]};
    const Vec eb[3] = {b.corners[1] - b.corners[0], b.corners[2] - b.corners[1], b.corners[0] - b.corners[2]};
    const Vec na = ea[0].cross(ea[1]);
    const Vec nb = eb[0].cross(eb[1]);
    std::vector<Vec> axes = {na, nb};
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            axes.push_back(ea[i].cross(eb[j]));
        }
        axes.push_back(na.cross(ea[i]));
        axes.push_back(nb.cross(eb[i]));
    }
    for (const Vec& axis : axes)
    {
        if (axis.squaredNorm() < 1e-20f)
        {
            continue;
        }
        float minA = std::numeric_limits<float>::max();
        float maxA = -minA;
        float minB = minA;
        float maxB = -minA;
        for (int k = 0; k < 3; ++k)
        {
            minA = std::min(minA, axis.dot(a.corners[k]));
            maxA = std::max(maxA, axis.dot(a.corners[k]));
            minB = std::min(minB, axis.dot(b.corners[k]));
            maxB = std::max(maxB, axis.dot(b.corners[k]));
        }
        if (minA > maxB || minB > maxA)
        {
            return false;
        }
    }
    return true;
}

// The distance of two triangles with their closest points: 0 for intersecting ones, else the best of the vertex-face
// and edge-edge candidates.
float TriangleDistance(const Triangle& a, const Triangle& b, Vec& pa, Vec& pb)
{
    if (TrianglesIntersect(a, b))
    {
        pa = PointOnTriangle(b.corners[0], a);
        pb = PointOnTriangle(pa, b);
        return 0.0f;
    }
    float best = std::numeric_limits<float>::max();
    const auto consider = [&](const Vec& x, const Vec& y)
    {
        const float distance = (x - y).norm();
        if (distance < best)
        {
            best = distance;
            pa = x;
            pb = y;
        }
    };
    for (int k = 0; k < 3; ++k)
    {
        consider(PointOnTriangle(b.corners[k], a), b.corners[k]);
        consider(a.corners[k], PointOnTriangle(a.corners[k], b));
        for (int j = 0; j < 3; ++j)
        {
            Vec x = Vec::Zero();
            Vec y = Vec::Zero();
            SegmentPoints(a.corners[k], a.corners[(k + 1) % 3], b.corners[j], b.corners[(j + 1) % 3], x, y);
            consider(x, y);
        }
    }
    return best;
}

bool IsPoint(const Triangle& t)
{
    return t.corners[0] == t.corners[1] && t.corners[1] == t.corners[2];
}

bool Ready(const PQP_Model* model)
{
    return model != nullptr && model->data->state == PQP_Model::Data::State::Built;
}

// The rotation and translation that take model 2's frame into model 1's.
void RelativePlacement(PQP_REAL R1[3][3], PQP_REAL T1[3], PQP_REAL R2[3][3], PQP_REAL T2[3], Mat& rotation,
                       Vec& translation)
{
    const Mat r1 = ToMatrix(R1);
    rotation = r1.transpose() * ToMatrix(R2);
    translation = r1.transpose() * (Vec(T2[0], T2[1], T2[2]) - Vec(T1[0], T1[1], T1[2]));
}

} // namespace

PQP_Model::PQP_Model()
    : data(std::make_unique<Data>())
{
}

PQP_Model::~PQP_Model() = default;

int PQP_Model::BeginModel(int n)
{
    data = std::make_unique<Data>();
    data->soup.vertices.reserve(static_cast<std::size_t>(std::max(n, 0)) * 3);
    data->state = Data::State::Building;
    return PQP_OK;
}

int PQP_Model::AddTri(const PQP_REAL* p1, const PQP_REAL* p2, const PQP_REAL* p3, int id)
{
    if (data->state != Data::State::Building)
    {
        return PQP_ERR_BUILD_OUT_OF_SEQUENCE;
    }
    const std::uint64_t first = data->soup.vertices.size();
    for (const PQP_REAL* p : {p1, p2, p3})
    {
        data->soup.vertices.emplace_back(p[0], p[1], p[2]);
    }
    data->soup.faces.push_back({first, first + 1, first + 2});
    data->ids.push_back(id);
    return PQP_OK;
}

int PQP_Model::EndModel()
{
    if (data->state != Data::State::Building)
    {
        return PQP_ERR_BUILD_OUT_OF_SEQUENCE;
    }
    if (data->soup.faces.empty())
    {
        return PQP_ERR_BUILD_EMPTY_MODEL;
    }
    data->tree = std::make_unique<Zantiv::Geometry::AabbTree>(data->soup);
    data->state = Data::State::Built;
    return PQP_OK;
}

int PQP_Model::NumTris() const
{
    return static_cast<int>(data->soup.faces.size());
}

int PQP_Distance(PQP_DistanceResult* result, PQP_REAL R1[3][3], PQP_REAL T1[3], PQP_Model* o1, PQP_REAL R2[3][3],
                 PQP_REAL T2[3], PQP_Model* o2, PQP_REAL, PQP_REAL, int)
{
    if (!Ready(o1) || !Ready(o2))
    {
        return PQP_ERR_UNPROCESSED_MODEL;
    }
    Mat rotation;
    Vec translation;
    RelativePlacement(R1, T1, R2, T2, rotation, translation);
    const PQP_Model::Data& model1 = *o1->data;
    const PQP_Model::Data& model2 = *o2->data;
    float best = std::numeric_limits<float>::max();
    Vec bestA = Vec::Zero();
    Vec bestB = Vec::Zero();
    for (std::size_t j = 0; j < model2.soup.faces.size(); ++j)
    {
        const Triangle b = Placed(model2, j, rotation, translation);
        if (IsPoint(b))
        {
            Zantiv::Geometry::Vector3 closest;
            std::uint64_t face = Zantiv::Geometry::AabbTree::NoFace;
            const float distance = model1.tree->FindClosestPoint(ToGeometry(b.corners[0]), closest, face);
            if (face != Zantiv::Geometry::AabbTree::NoFace && distance < best)
            {
                best = distance;
                bestA = Vec(closest[0], closest[1], closest[2]);
                bestB = b.corners[0];
                result->id1 = model1.ids[face];
                result->id2 = model2.ids[j];
            }
            continue;
        }
        for (std::size_t i = 0; i < model1.soup.faces.size(); ++i)
        {
            const Triangle a = Placed(model1, i, Mat::Identity(), Vec::Zero());
            Vec pa = Vec::Zero();
            Vec pb = Vec::Zero();
            const float distance = TriangleDistance(a, b, pa, pb);
            if (distance < best)
            {
                best = distance;
                bestA = pa;
                bestB = pb;
                result->id1 = model1.ids[i];
                result->id2 = model2.ids[j];
            }
        }
    }
    result->distance = best;
    const Vec inModel2 = rotation.transpose() * (bestB - translation);
    for (int k = 0; k < 3; ++k)
    {
        result->p1[k] = bestA[k];
        result->p2[k] = inModel2[k];
    }
    return PQP_OK;
}

int PQP_Collide(PQP_CollideResult* result, PQP_REAL R1[3][3], PQP_REAL T1[3], PQP_Model* o1, PQP_REAL R2[3][3],
                PQP_REAL T2[3], PQP_Model* o2, int flag)
{
    if (!Ready(o1) || !Ready(o2))
    {
        return PQP_ERR_UNPROCESSED_MODEL;
    }
    result->pairs.clear();
    Mat rotation;
    Vec translation;
    RelativePlacement(R1, T1, R2, T2, rotation, translation);
    for (std::size_t j = 0; j < o2->data->soup.faces.size(); ++j)
    {
        const Triangle b = Placed(*o2->data, j, rotation, translation);
        for (std::size_t i = 0; i < o1->data->soup.faces.size(); ++i)
        {
            if (TrianglesIntersect(Placed(*o1->data, i, Mat::Identity(), Vec::Zero()), b))
            {
                result->pairs.emplace_back(o1->data->ids[i], o2->data->ids[j]);
                if (flag == PQP_FIRST_CONTACT)
                {
                    return PQP_OK;
                }
            }
        }
    }
    return PQP_OK;
}
