// Brushes::Base: the falloff weights of the affected vertices, the crossing fractions of the Cut brush and the
// affected point nearest to the cursor.
#include "Private/Brushes/BrushesBase.h"

#include "Private/Brushes/BrushScreenSpace.h"
#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/Brushes/IView3d.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

namespace
{

float Cross(const Vector2& a, const Vector2& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The first intersection of the screen segment from a vertex to its predecessor with the edges given as index
// pairs into corners; false when none is met.
bool FirstEdgeCrossing(const Vector2& vertex, const Vector2& predecessor, const Vector2* corners, const int (*edges)[2],
                       int edgeCount, Vector2& crossing)
{
    for (int e = 0; e < edgeCount; ++e)
    {
        Vector2 second;
        if (Base::IntersectSegments(vertex, predecessor, corners[edges[e][0]], corners[edges[e][1]], crossing,
                                    second) != 0)
        {
            return true;
        }
    }
    return false;
}

// The screen outlines a crossing segment is tested against: the brush circle as a polygon, the line stroke and
// the brush rectangle, each with its edges as index pairs into its corners.
struct CrossingOutlines
{
    CrossingOutlines(const Vector2& c, float r, float r2, const LineStroke& line)
        : lineEnds{line.start, line.end}
        , rectangle{Vector2(c.x() + r, c.y() - r2), Vector2(c.x() + r, c.y() + r2), Vector2(c.x() - r, c.y() + r2),
                    Vector2(c.x() - r, c.y() - r2)}
    {
        const BrushOutline& outline = BrushOutline::Get();
        for (int k = 0; k < BrushOutline::CircleCount; ++k)
        {
            circle[k] = outline.circle2d[k] + c;
        }
        circleEdges[0][0] = 0;
        circleEdges[0][1] = BrushOutline::CircleCount - 1;
        for (int k = 1; k < BrushOutline::CircleCount; ++k)
        {
            circleEdges[k][0] = k - 1;
            circleEdges[k][1] = k;
        }
    }

    Vector2 circle[BrushOutline::CircleCount];
    int circleEdges[BrushOutline::CircleCount][2];
    const Vector2 lineEnds[2];
    const int lineEdges[2][2] = {{0, 1}, {0, 1}};
    const Vector2 rectangle[4];
    const int rectangleEdges[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
};

// The settings of one weighing of the affected vertices.
struct WeighingSettings
{
    Vector2 c;
    float r = 0.0f;
    float r2 = 0.0f;
    int shape = 0;
    bool crossingFractions = false;
    bool surfaceMode = false;
    bool useStrandAttenuation = false;
    const IFunction<float, float>* brushCurve = nullptr;
    const IFunction<float, float>* strandCurve = nullptr;
    StrandTransform objectTransform;
};

// Weighs the vertices of strand after strand by the brush: the fall-off inside the brush (or, for crossing
// fractions, the share of the segment to the predecessor inside it) times the attenuation along the strand, and
// keeps the vertex nearest the brush centre or line.
class VertexWeigher
{
public:
    VertexWeigher(const WeighingSettings& settings, const LineStroke& line)
        : s_(settings)
        , line_(line)
        , outlines_(settings.c, settings.r, settings.r2, line)
    {
    }

    // Weights for vertices first .. n - 1 of the strand's points p, whose screen positions are given.
    void Weigh(const StrandSlice<const Vector3>& p, const std::vector<Vector2>& screen, int first,
               std::vector<float>& weights)
    {
        const int n = p.size();
        Vector2 previous = screen[first == 1 ? 0u : 1u];
        for (int j = first; j < n; ++j)
        {
            const Vector2& sj = screen[std::size_t(j)];
            const float t = float(j) / float(n - 1);
            float a = 1.0f;
            if (s_.useStrandAttenuation)
            {
                a = s_.strandCurve != nullptr ? s_.strandCurve->Evaluate(t) : t;
            }
            float weight = 0.0f;
            if (s_.surfaceMode)
            {
                weight = 0.2f * a;
            }
            else if (s_.shape == HirsuvelEditGuidesBrushShape_Rectangle)
            {
                weight = RectangleWeight(p[j], sj, screen[std::size_t(std::max(j - 1, 0))], j, a);
            }
            else
            {
                weight = RoundWeight(p[j], sj, previous, j >= 1 ? &screen[std::size_t(j - 1)] : nullptr, a);
            }
            previous = sj;
            weights[std::size_t(j)] = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
        }
    }

    const Vector3& Closest() const { return closest_; }

private:
    float RectangleWeight(const Vector3& point, const Vector2& sj, const Vector2& predecessor, int j, float a)
    {
        const float dx = std::abs(sj.x() - s_.c.x());
        const float dy = std::abs(sj.y() - s_.c.y());
        if (dx * dy < best_)
        {
            best_ = dx * dy;
            closest_ = s_.objectTransform.transformPoint(point);
        }
        if (!(dx <= s_.r && dy <= s_.r2))
        {
            return 0.0f;
        }
        if (!s_.crossingFractions)
        {
            return (1.0f - std::max(dx / s_.r, dy / s_.r2)) * a;
        }
        Vector2 crossing;
        if (j >= 1 && FirstEdgeCrossing(sj, predecessor, outlines_.rectangle, outlines_.rectangleEdges, 4, crossing))
        {
            return (crossing - sj).lengthSquared() / (sj - predecessor).lengthSquared();
        }
        return 1.0f;
    }

    // The circle and line shapes, by the distance to the centre or to the stroke; predecessor is null for the
    // first vertex.
    float RoundWeight(const Vector3& point, const Vector2& sj, const Vector2& previous, const Vector2* predecessor,
                      float a)
    {
        float d = 0.0f;
        if (s_.shape == HirsuvelEditGuidesBrushShape_Line)
        {
            const Vector2 along = line_.end - line_.start;
            const float length2 = along.lengthSquared();
            const float u = length2 > 0.0f ? std::clamp((sj - line_.start).dot(along) / length2, 0.0f, 1.0f) : 0.0f;
            d = (sj - (line_.start + along * u)).length();
        }
        else
        {
            d = (sj - s_.c).length();
        }
        const float falloff = s_.brushCurve != nullptr ? s_.brushCurve->Evaluate(d / s_.r) : 1.0f - d / s_.r;
        if (d < best_)
        {
            best_ = d;
            closest_ = s_.objectTransform.transformPoint(point);
        }
        if (!(d <= s_.r))
        {
            return 0.0f;
        }
        if (!s_.crossingFractions)
        {
            return float(double((sj - previous).length()) / double(s_.r) * double(falloff) * double(a) * 20.0);
        }
        if (predecessor == nullptr)
        {
            return 0.0f;
        }
        Vector2 crossing;
        const bool met = s_.shape == HirsuvelEditGuidesBrushShape_Line
                             ? FirstEdgeCrossing(sj, *predecessor, outlines_.lineEnds, outlines_.lineEdges, 2, crossing)
                             : FirstEdgeCrossing(sj, *predecessor, outlines_.circle, outlines_.circleEdges,
                                                 BrushOutline::CircleCount, crossing);
        return met ? (crossing - sj).length() / (sj - *predecessor).length() : 0.0f;
    }

    const WeighingSettings& s_;
    const LineStroke& line_;
    const CrossingOutlines outlines_;
    float best_ = 1e8f;
    Vector3 closest_{0.0f, 0.0f, 0.0f};
};

} // namespace

int Base::IntersectSegments(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1, Vector2& first,
                            Vector2& second)
{
    const Vector2 da = a1 - a0;
    const Vector2 db = b1 - b0;
    const Vector2 offset = b0 - a0;
    const float d = Cross(da, db);
    if (std::abs(d) >= 1e-5f)
    {
        const float s = Cross(offset, db) / d;
        const float t = Cross(offset, da) / d;
        if (s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f)
        {
            return 0;
        }
        first = a0 + da * s;
        second = first;
        return 1;
    }
    // Parallel: only collinear segments meet.
    const float la = da.lengthSquared();
    const float lb = db.lengthSquared();
    const auto onSegment = [](const Vector2& p, const Vector2& start, const Vector2& direction, float length2)
    {
        if (length2 == 0.0f)
        {
            return (p - start).lengthSquared() == 0.0f;
        }
        if (std::abs(Cross(p - start, direction)) >= 1e-5f)
        {
            return false;
        }
        const float t = (p - start).dot(direction) / length2;
        return t >= 0.0f && t <= 1.0f;
    };
    if (lb == 0.0f)
    {
        if (!onSegment(b0, a0, da, la))
        {
            return 0;
        }
        first = second = b0;
        return 1;
    }
    if (la == 0.0f)
    {
        if (!onSegment(a0, b0, db, lb))
        {
            return 0;
        }
        first = second = a0;
        return 1;
    }
    if (std::abs(Cross(offset, da)) >= 1e-5f)
    {
        return 0;
    }
    const float t0 = (a0 - b0).dot(db) / lb;
    const float t1 = (a1 - b0).dot(db) / lb;
    const float low = std::max(std::min(t0, t1), 0.0f);
    const float high = std::min(std::max(t0, t1), 1.0f);
    if (low > high)
    {
        return 0;
    }
    first = b0 + db * low;
    second = b0 + db * high;
    return low == high ? 1 : 2;
}

Vector3 Base::UpdateVertexWeights(bool crossingFractions)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const StrandTransform viewToWorld = parameters_->Get3dView().GetViewToWorldTransform();
    const Vector3 closest =
        ComputeVertexWeights(crossingFractions, InverseTransform(viewToWorld), *guides, affectedStrands_);
    if (parameters_->IsMirrorEnabled())
    {
        ComputeVertexWeights(crossingFractions, InverseTransform(parameters_->GetMirrorTransform() * viewToWorld),
                             *guides, mirroredAffectedStrands_);
    }
    return closest;
}

Vector3 Base::ComputeVertexWeights(bool crossingFractions, const StrandTransform& worldToView, IHair& guides,
                                   const std::vector<int>& strands)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    if (editor == nullptr || guides.GetVertexCount() <= 0 || strands.empty())
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    WeighingSettings settings;
    settings.objectTransform = editor->GetObjectTransform();
    guides.SetCoordinateSpace(CoordinateSpace_Object);
    settings.r = radius_;
    settings.r2 = secondRadius_;
    settings.c = parameters_->brushPosition_;
    settings.shape = parameters_->GetBrushShape();
    settings.crossingFractions = crossingFractions;
    settings.surfaceMode = surfaceMode_;
    settings.useStrandAttenuation = parameters_->useStrandAttenuation_;
    settings.brushCurve = parameters_->brushStrengthAttenuation_;
    settings.strandCurve = parameters_->strandStrengthAttenuation_;
    const IView3d& view = parameters_->Get3dView();
    const float width = float(view.GetWidth());
    const float height = float(view.GetHeight());
    const Geometry::Matrix<4, 4, float> projection = view.GetProjectionMatrix();
    const StrandTransform objectToView = worldToView * settings.objectTransform;
    VertexWeigher weigher(settings, LineStroke::Get());

    const StrandPoints points(guides, CoordinateSpace_Object);
    std::vector<float> weights;
    std::vector<Vector2> screen;
    const int first = includeRoots_ ? 0 : 1;
    for (int s : strands)
    {
        if (s < 0 || s >= points.GetStrandCount())
        {
            continue;
        }
        const StrandSlice<const Vector3> p = points[s];
        const int n = p.size();
        if (n <= 0)
        {
            continue;
        }
        weights.assign(std::size_t(n), 0.0f);
        screen.resize(std::size_t(n));
        for (int j = 0; j < n; ++j)
        {
            screen[std::size_t(j)] =
                ProjectViewPointToScreen(objectToView.transformPoint(p[j]), projection, width, height);
        }
        // A one-point strand has no segment to weigh its root by: it keeps weight 0.
        if (first < n && n >= 2)
        {
            weigher.Weigh(p, screen, first, weights);
        }
        editor->SetVertexWeights(s, 0, n, weights.data());
    }
    return weigher.Closest();
}

Vector3 Base::GetClosestAffectedPoint()
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetGuides() : nullptr;
    if (guides == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const IView3d& view = parameters_->Get3dView();
    const StrandTransform objectTransform = editor->GetObjectTransform();
    const Vector2 cursor = parameters_->brushPosition_;
    const StrandPoints points(*guides, CoordinateSpace_Object);
    Vector3 closest(0.0f, 0.0f, 0.0f);
    float best = 0.0f;
    bool found = false;
    const int first = includeRoots_ ? 0 : 1;
    for (int s : affectedStrands_)
    {
        if (s < 0 || s >= points.GetStrandCount())
        {
            continue;
        }
        const StrandSlice<const Vector3> p = points[s];
        for (int j = first; j < p.size(); ++j)
        {
            const Vector3 world = objectTransform.transformPoint(p[j]);
            const float distance = (ProjectToScreen(view, world) - cursor).length();
            if (!found || distance < best)
            {
                best = distance;
                closest = world;
                found = true;
            }
        }
    }
    return closest;
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
