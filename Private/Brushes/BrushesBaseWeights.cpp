// Brushes::Base: the falloff weights of the affected vertices, the crossing fractions of the Cut brush and the
// affected point nearest to the cursor.
#include "Private/Brushes/BrushesBase.h"

#include "Private/Brushes/BrushScreenSpace.h"
#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/IGuidesEditor.h"
#include "Private/IHair.h"
#include "Private/IView3d.h"
#include "Private/StrandPoints.h"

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
    Vector3 closest(0.0f, 0.0f, 0.0f);
    IGuidesEditor* editor = parameters_->guidesEditor_;
    if (editor == nullptr || guides.GetVertexCount() <= 0 || strands.empty())
    {
        return closest;
    }
    const StrandTransform objectTransform = editor->GetObjectTransform();
    guides.SetCoordinateSpace(CoordinateSpace_Object);
    const float r = radius_;
    const float r2 = secondRadius_;
    const Vector2 c = parameters_->brushPosition_;
    const IView3d& view = parameters_->Get3dView();
    const float width = float(view.GetWidth());
    const float height = float(view.GetHeight());
    const Geometry::Matrix<4, 4, float> projection = view.GetProjectionMatrix();
    const StrandTransform objectToView = worldToView * objectTransform;
    const int shape = parameters_->GetBrushShape();
    const LineStroke& line = LineStroke::Get();
    const IFunction<float, float>* brushCurve = parameters_->brushStrengthAttenuation_;
    const IFunction<float, float>* strandCurve = parameters_->strandStrengthAttenuation_;

    // The outlines whose edges a crossing segment is tested against.
    const BrushOutline& outline = BrushOutline::Get();
    Vector2 circle[BrushOutline::CircleCount];
    for (int k = 0; k < BrushOutline::CircleCount; ++k)
    {
        circle[k] = outline.circle2d[k] + c;
    }
    int circleEdges[BrushOutline::CircleCount][2];
    circleEdges[0][0] = 0;
    circleEdges[0][1] = BrushOutline::CircleCount - 1;
    for (int k = 1; k < BrushOutline::CircleCount; ++k)
    {
        circleEdges[k][0] = k - 1;
        circleEdges[k][1] = k;
    }
    const Vector2 lineEnds[2] = {line.start, line.end};
    const int lineEdges[2][2] = {{0, 1}, {0, 1}};
    const Vector2 rectangle[4] = {Vector2(c.x() + r, c.y() - r2), Vector2(c.x() + r, c.y() + r2),
                                  Vector2(c.x() - r, c.y() + r2), Vector2(c.x() - r, c.y() - r2)};
    const int rectangleEdges[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};

    float best = 1e8f;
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
            Vector2 previous = screen[first == 1 ? 0u : 1u];
            for (int j = first; j < n; ++j)
            {
                const Vector2& sj = screen[std::size_t(j)];
                const float t = float(j) / float(n - 1);
                float a = 1.0f;
                if (parameters_->useStrandAttenuation_)
                {
                    a = strandCurve != nullptr ? strandCurve->Evaluate(t) : t;
                }
                float weight = 0.0f;
                if (surfaceMode_)
                {
                    weight = 0.2f * a;
                }
                else if (shape == HirsuvelEditGuidesBrushShape_Rectangle)
                {
                    const float dx = std::abs(sj.x() - c.x());
                    const float dy = std::abs(sj.y() - c.y());
                    if (dx * dy < best)
                    {
                        best = dx * dy;
                        closest = objectTransform.transformPoint(p[j]);
                    }
                    if (dx <= r && dy <= r2)
                    {
                        if (!crossingFractions)
                        {
                            weight = (1.0f - std::max(dx / r, dy / r2)) * a;
                        }
                        else
                        {
                            weight = 1.0f;
                            Vector2 crossing;
                            const Vector2& predecessor = screen[std::size_t(std::max(j - 1, 0))];
                            if (j >= 1 && FirstEdgeCrossing(sj, predecessor, rectangle, rectangleEdges, 4, crossing))
                            {
                                weight = (crossing - sj).lengthSquared() / (sj - predecessor).lengthSquared();
                            }
                        }
                    }
                }
                else
                {
                    float d = 0.0f;
                    if (shape == HirsuvelEditGuidesBrushShape_Line)
                    {
                        const Vector2 along = line.end - line.start;
                        const float length2 = along.lengthSquared();
                        const float u =
                            length2 > 0.0f ? std::clamp((sj - line.start).dot(along) / length2, 0.0f, 1.0f) : 0.0f;
                        d = (sj - (line.start + along * u)).length();
                    }
                    else
                    {
                        d = (sj - c).length();
                    }
                    const float falloff = brushCurve != nullptr ? brushCurve->Evaluate(d / r) : 1.0f - d / r;
                    if (d < best)
                    {
                        best = d;
                        closest = objectTransform.transformPoint(p[j]);
                    }
                    if (d <= r)
                    {
                        if (!crossingFractions)
                        {
                            weight = float(double((sj - previous).length()) / double(r) * double(falloff) * double(a) *
                                           20.0);
                        }
                        else if (j > 0)
                        {
                            const Vector2& predecessor = screen[std::size_t(j - 1)];
                            Vector2 crossing;
                            const bool met = shape == HirsuvelEditGuidesBrushShape_Line
                                                 ? FirstEdgeCrossing(sj, predecessor, lineEnds, lineEdges, 2, crossing)
                                                 : FirstEdgeCrossing(sj, predecessor, circle, circleEdges,
                                                                     BrushOutline::CircleCount, crossing);
                            if (met)
                            {
                                weight = (crossing - sj).length() / (sj - predecessor).length();
                            }
                        }
                    }
                }
                previous = sj;
                weights[std::size_t(j)] = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
            }
        }
        editor->SetVertexWeights(s, 0, n, weights.data());
    }
    return closest;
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
