#include "Private/GuideEditing/GuideControlPointsData.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/CurveManipulator.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

StrandTransform ReadStrandTransform(const IHair& hair, int strand)
{
    StrandTransform transform = StrandTransform::Identity();
    if (hair.HasStrandToObjectTransforms() && !hair.GetStrandToObjectTransforms(strand, 1, &transform))
    {
        transform = StrandTransform::Identity();
    }
    return transform;
}

int ReadPointCount(const IHair& hair, int strand)
{
    int count = 0;
    if (!hair.GetStrandPointCounts(strand, 1, &count))
    {
        return 0;
    }
    return count;
}

} // namespace

GuideControlPointsData::GuideControlPointsData()
{
    kelvinlet_.pinRoot_ = false;
}

void GuideControlPointsData::Initialize(IHair& hair, IGuidesEditor& editor)
{
    const std::size_t strandCount = std::size_t(std::max(hair.GetStrandCount(), 0));
    const std::size_t count = strandCount * std::size_t(countPerStrand_);
    controlPoints_.resize(count, Vector3::Zero());
    selection_.resize(count, true);
    strandEndControlPoints_.resize(2 * strandCount, Vector3::Zero());
    strandEndIndices_.resize(2 * strandCount, 0);
    Update(hair, editor);
}

void GuideControlPointsData::Initialize(IHair& hair, IGuidesEditor& editor, int countPerStrand)
{
    const int count = countPerStrand < 2 ? 1 : countPerStrand;
    if (count != countPerStrand_)
    {
        const std::vector<bool> old = selection_;
        countPerStrand_ = count;
        selection_.assign(std::size_t(std::max(hair.GetStrandCount(), 0)) * std::size_t(count), false);
        CarrySelection(old, selection_);
    }
    Initialize(hair, editor);
}

void GuideControlPointsData::CarrySelection(const std::vector<bool>& from, std::vector<bool>& to) const
{
    const int strands = int(to.size()) / countPerStrand_;
    if (strands == 0)
    {
        return;
    }
    const int oldCount = int(from.size()) / strands;
    const int kept = std::min(countPerStrand_, oldCount);
    for (int s = 0; s < strands; ++s)
    {
        for (int k = 0; k < kept; ++k)
        {
            const std::size_t source = std::size_t(s) * std::size_t(oldCount) + std::size_t(k);
            if (source < from.size() && from[source])
            {
                to[std::size_t(s) * std::size_t(countPerStrand_) + std::size_t(k)] = true;
            }
        }
    }
}

void GuideControlPointsData::Update(IHair& hair, IGuidesEditor& editor)
{
    if (controlPoints_.empty())
    {
        return;
    }
    const int strandCount = hair.GetStrandCount();
    const int controlPointCount = int(controlPoints_.size());
    ZANTIV_REQUIRE(controlPointCount == countPerStrand_ * strandCount, std::logic_error);

    editor.ResetVertexWeights();
    std::vector<int> pointCounts(std::size_t(strandCount), 0);
    if (strandCount > 0 && !hair.GetStrandPointCounts(0, strandCount, pointCounts.data()))
    {
        return;
    }
    const float reach = controlPointInfluence_ / float(countPerStrand_);
    std::vector<float> positions(static_cast<std::size_t>(countPerStrand_));
    for (int k = 0; k < countPerStrand_; ++k)
    {
        positions[std::size_t(k)] = (float(k) + controlPointPosition_) / float(countPerStrand_);
    }
    std::vector<float> weights;
    for (int s = 0; s < strandCount; ++s)
    {
        const int n = pointCounts[std::size_t(s)];
        if (n <= 0)
        {
            continue;
        }
        weights.assign(std::size_t(n), 0.0f);
        int controlStrand = s;
        if (useStrandMapping_)
        {
            const auto found = strandMapping_.find(s);
            if (found != strandMapping_.end())
            {
                controlStrand = found->second;
            }
        }
        const float step = 1.0f / float(n);
        for (int k = 0; k < countPerStrand_; ++k)
        {
            const long long bit = static_cast<long long>(controlStrand) * countPerStrand_ + k;
            if (bit < 0 || bit >= static_cast<long long>(selection_.size()) || !selection_[std::size_t(bit)])
            {
                continue;
            }
            const float t = positions[std::size_t(k)];
            for (int j = 1; j < n; ++j)
            {
                const float u = float(j) * step;
                const float l = std::abs(u - t);
                float& w = weights[std::size_t(j)];
                if (l <= step)
                {
                    w = w + 1.0f;
                }
                else if (0.0f < l && l < reach)
                {
                    w = w + 0.5f * std::cos(3.1415927f * l / reach) + 0.5f;
                }
                w = std::min(w, 1.0f);
            }
        }
        editor.SetVertexWeights(s, 0, n, weights.data());
    }
    UpdateControlPointPositions(hair, editor);
}

void GuideControlPointsData::UpdateControlPointPositions(IHair& hair, IGuidesEditor& editor)
{
    for (int i = 0; i < GetControlPointCount(); ++i)
    {
        UpdateControlPointPosition(i, hair, editor);
    }
}

void GuideControlPointsData::UpdateControlPointPosition(int index, IHair& hair, IGuidesEditor& editor)
{
    if (index < 0 || index >= GetControlPointCount())
    {
        return;
    }
    const int strand = index / countPerStrand_;
    const int k = index % countPerStrand_;
    if (strand >= hair.GetStrandCount())
    {
        ZANTIV_LOG_WARNING("Invalid strand index {} in UpdateControlPointPosition", strand);
        return;
    }
    const int n = ReadPointCount(hair, strand);
    if (n <= 0)
    {
        return;
    }
    const int last = n - 1;
    const float t = (float(k) + controlPointPosition_) / float(countPerStrand_);
    const float x = t * float(last);
    const float whole = std::floor(x);
    const float fraction = x - whole;
    const int g = std::clamp(int(whole), 0, last);
    Vector3 q = Vector3::Zero();
    Vector3 next = Vector3::Zero();
    hair.GetStrandPoints(strand, g, 1, &q, CoordinateSpace_Object);
    if (g < last)
    {
        hair.GetStrandPoints(strand, g + 1, 1, &next, CoordinateSpace_Object);
    }
    const Vector3 point = q * (1.0f - fraction) + next * fraction;
    controlPoints_[std::size_t(index)] = point;
    if (k == 0)
    {
        Vector3 firstPoint = point;
        Vector3 lastPoint = point;
        int firstIndex = 0;
        int lastIndex = 0;
        ComputeStrandControlPoints(hair, editor, strand, firstPoint, lastPoint, firstIndex, lastIndex);
        strandEndControlPoints_[2 * std::size_t(strand)] = firstPoint;
        strandEndControlPoints_[2 * std::size_t(strand) + 1] = lastPoint;
        strandEndIndices_[2 * std::size_t(strand)] = firstIndex;
        strandEndIndices_[2 * std::size_t(strand) + 1] = lastIndex;
    }
}

void GuideControlPointsData::ComputeStrandControlPoints(IHair& hair, IGuidesEditor& editor, int strand,
                                                        Vector3& firstPoint, Vector3& lastPoint, int& firstIndex,
                                                        int& lastIndex) const
{
    const int n = ReadPointCount(hair, strand);
    if (n <= 0)
    {
        return;
    }
    std::vector<Vector3> points(std::size_t(n), Vector3::Zero());
    std::vector<float> weights(std::size_t(n), 0.0f);
    hair.GetStrandPoints(strand, 0, n, points.data(), CoordinateSpace_Object);
    editor.GetVertexWeights(strand, 0, n, weights.data());
    const float smallest = std::numeric_limits<float>::min();
    for (int j = 1; j < n; ++j)
    {
        if (weights[std::size_t(j)] >= smallest)
        {
            firstPoint = points[std::size_t(j - 1)];
            firstIndex = j - 1;
            break;
        }
    }
    for (int j = n - 1; j >= 1; --j)
    {
        if (weights[std::size_t(j)] >= smallest)
        {
            lastIndex = std::min(j + 1, n - 1);
            lastPoint = points[std::size_t(lastIndex)];
            break;
        }
    }
}

void GuideControlPointsData::UpdateStrandEndControlPoints(int strand, IHair& hair, IGuidesEditor& editor)
{
    if (strand < 0 || 2 * std::size_t(strand) + 1 >= strandEndControlPoints_.size())
    {
        return;
    }
    const std::size_t at = 2 * std::size_t(strand);
    ComputeStrandControlPoints(hair, editor, strand, strandEndControlPoints_[at], strandEndControlPoints_[at + 1],
                               strandEndIndices_[at], strandEndIndices_[at + 1]);
}

void GuideControlPointsData::GetStrandEndControlPoints(int strand, Vector3& firstPoint, Vector3& lastPoint,
                                                       int& firstIndex, int& lastIndex) const
{
    if (strand < 0 || 2 * std::size_t(strand) + 1 >= strandEndControlPoints_.size())
    {
        return;
    }
    const std::size_t at = 2 * std::size_t(strand);
    firstPoint = strandEndControlPoints_[at];
    lastPoint = strandEndControlPoints_[at + 1];
    firstIndex = strandEndIndices_[at];
    lastIndex = strandEndIndices_[at + 1];
}

void GuideControlPointsData::RefreshStrandControlPoints(int strand, const std::vector<Vector3>& points,
                                                        const StrandTransform* transform)
{
    const int last = int(points.size()) - 1;
    if (last < 0)
    {
        return;
    }
    const auto pointAt = [&](float t)
    {
        const int index = std::clamp(int(std::floor(t * float(last))), 0, last);
        const Vector3& p = points[std::size_t(index)];
        return transform != nullptr ? transform->transformPoint(p) : p;
    };
    // Every control point of the strand follows it, not only the first.
    for (int k = 0; k < countPerStrand_; ++k)
    {
        const std::size_t index = std::size_t(strand) * std::size_t(countPerStrand_) + std::size_t(k);
        if (index >= controlPoints_.size())
        {
            break;
        }
        controlPoints_[index] = pointAt((float(k) + controlPointPosition_) / float(countPerStrand_));
    }
    const std::size_t at = 2 * std::size_t(strand);
    if (at + 1 < strandEndControlPoints_.size())
    {
        strandEndControlPoints_[at] = pointAt(std::max(controlPointPosition_ - controlPointInfluence_, 0.0f));
        strandEndControlPoints_[at + 1] = pointAt(std::min(controlPointPosition_ + controlPointInfluence_, 1.0f));
    }
}

void GuideControlPointsData::ApplyToStrands(IHair& hair, IGuidesEditor& editor, int strand, const Vector3& displacement,
                                            bool useStrandIk, int ikIterations, float strength,
                                            bool optimizeStrandGeometry, bool resampleStrands, bool preserveTotalLength)
{
    const StrandTransform transform = ReadStrandTransform(hair, strand);
    StrandTransform inverse;
    Geometry::InvertTransform(inverse, transform, true);
    const Vector3 strandDisplacement = inverse.transformVector(displacement);

    const int n = ReadPointCount(hair, strand);
    if (n <= 0)
    {
        return;
    }
    std::vector<Vector3> points(std::size_t(n), Vector3::Zero());
    if (!hair.GetStrandPoints(strand, 0, n, points.data(), CoordinateSpace_Strand))
    {
        return;
    }
    std::vector<float> weights(std::size_t(n - 1), 0.0f);
    if (n > 1)
    {
        editor.GetVertexWeights(strand, 1, n - 1, weights.data());
    }
    const Span<const float> weightSpan(weights.empty() ? nullptr : weights.data(), n - 1);
    MoveStrandPoints(points, weightSpan, strandDisplacement, optimizeStrandGeometry, useStrandIk, ikIterations,
                     strength, preserveTotalLength);
    if (resampleStrands)
    {
        ResampleStrandPoints(points);
    }
    hair.SetStrandPoints(strand, 0, n, points.data(), CoordinateSpace_Strand);
    RefreshStrandControlPoints(strand, points, &transform);
}

void GuideControlPointsData::MoveElastic(IHair& hair, int strand, const Vector3& centre, const Vector3& force,
                                         float amount, bool useStrandIk, bool resampleStrands)
{
    const int pointCount = ReadPointCount(hair, strand);
    if (pointCount <= 0)
    {
        return;
    }
    std::vector<Vector3> points(std::size_t(pointCount), Vector3::Zero());
    if (!hair.GetStrandPoints(strand, 0, pointCount, points.data(), CoordinateSpace_Object))
    {
        return;
    }
    const std::vector<Vector3> before = points;
    const std::vector<Vector3> displacements =
        kelvinlet_.GetDisplacements(centre, force, amount, Span<const Vector3>(before.data(), pointCount), true);
    if (int(displacements.size()) != pointCount)
    {
        RaiseAssertFailure<std::logic_error>("int( displacements.size() ) == pointCount", "", ZANTIV_LOCATION);
    }
    for (int i = 0; i < pointCount; ++i)
    {
        points[std::size_t(i)] += displacements[std::size_t(i)];
    }
    if (useStrandIk)
    {
        CurveManipulator::ApplyToCurve(Span<const Vector3>(before.data(), pointCount), points, true);
    }
    if (resampleStrands)
    {
        ResampleStrandPoints(points);
    }
    hair.SetStrandPoints(strand, 0, pointCount, points.data(), CoordinateSpace_Object);
    RefreshStrandControlPoints(strand, points, nullptr);
}

bool GuideControlPointsData::IsTaken(int index, bool all) const
{
    return all || (std::size_t(index) < selection_.size() && selection_[std::size_t(index)]);
}

Vector3 GuideControlPointsData::GetCentroid(bool all) const
{
    Vector3 sum = Vector3::Zero();
    int count = 0;
    for (int i = 0; i < GetControlPointCount(); ++i)
    {
        if (IsTaken(i, all))
        {
            sum += controlPoints_[std::size_t(i)];
            ++count;
        }
    }
    if (count == 0)
    {
        return Vector3::Zero();
    }
    return sum * (1.0f / float(count));
}

float GuideControlPointsData::GetAverageSegmentLength(bool all) const
{
    const int strands = int(strandEndControlPoints_.size() / 2);
    float sum = 0.0f;
    int count = 0;
    for (int s = 0; s < strands; ++s)
    {
        const Vector3& first = strandEndControlPoints_[2 * std::size_t(s)];
        const Vector3& last = strandEndControlPoints_[2 * std::size_t(s) + 1];
        for (int i = s * countPerStrand_; i < (s + 1) * countPerStrand_ && i < GetControlPointCount(); ++i)
        {
            if (!IsTaken(i, all))
            {
                continue;
            }
            const Vector3& p = controlPoints_[std::size_t(i)];
            sum += (p - first).lengthSquared() + (p - last).lengthSquared();
            ++count;
        }
    }
    if (count == 0)
    {
        return 0.0f;
    }
    return std::sqrt(sum / float(2 * count));
}

Vector3 GuideControlPointsData::GetControlPoint(int index) const
{
    if (index < 0 || index >= GetControlPointCount())
    {
        return Vector3::Zero();
    }
    return controlPoints_[std::size_t(index)];
}

bool GuideControlPointsData::IsStrandSelectedIn(int strand, const std::vector<bool>& selection) const
{
    if (strand < 0)
    {
        return false;
    }
    for (int k = 0; k < countPerStrand_; ++k)
    {
        const std::size_t index = std::size_t(strand) * std::size_t(countPerStrand_) + std::size_t(k);
        if (index < selection.size() && selection[index])
        {
            return true;
        }
    }
    return false;
}

void GuideControlPointsData::SetControlPointSelected(int index, bool selected)
{
    if (index >= 0 && std::size_t(index) < selection_.size())
    {
        selection_[std::size_t(index)] = selected;
    }
}

void GuideControlPointsData::SetSelection(const std::vector<bool>& selection)
{
    if (selection_.size() / std::size_t(countPerStrand_) == 0)
    {
        return;
    }
    std::vector<bool> converted(selection_.size(), false);
    CarrySelection(selection, converted);
    selection_ = std::move(converted);
}

void GuideControlPointsData::SelectAll()
{
    selection_.assign(selection_.size(), true);
}

void GuideControlPointsData::ClearSelection()
{
    selection_.assign(selection_.size(), false);
}

void GuideControlPointsData::InvertSelection()
{
    selection_.flip();
}

void GuideControlPointsData::SetStrandMapping(bool useMapping, const std::map<int, int>& mapping)
{
    useStrandMapping_ = useMapping;
    if (&mapping != &strandMapping_)
    {
        strandMapping_ = mapping;
    }
}

void GuideControlPointsData::ApplySelectionToHair(IHair& hair) const
{
    const int strandCount = hair.GetStrandCount();
    std::vector<unsigned> ids(std::size_t(std::max(strandCount, 0)));
    bool haveIds = false;
    if (hair.HasStrandIds() && strandCount > 0)
    {
        haveIds = hair.GetStrandIds(0, strandCount, ids.data());
    }
    if (!haveIds)
    {
        for (int s = 0; s < strandCount; ++s)
        {
            ids[std::size_t(s)] = unsigned(s);
        }
    }
    std::unordered_set<unsigned> taken;
    std::vector<unsigned> selected;
    for (int s = 0; s < strandCount; ++s)
    {
        if (IsStrandSelected(s) && taken.insert(ids[std::size_t(s)]).second)
        {
            selected.push_back(ids[std::size_t(s)]);
        }
    }
    hair.SetSelectedStrandIds(selected.empty() ? nullptr : selected.data(), int(selected.size()));
}

void GuideControlPointsData::SelectFromHair(const IHair& hair)
{
    const int count = hair.GetSelectedStrandCount();
    if (count <= 0)
    {
        return;
    }
    std::vector<unsigned> ids(static_cast<std::size_t>(count));
    std::vector<int> indices(std::size_t(count), -1);
    if (!hair.GetSelectedStrandIds(0, count, ids.data()) || !hair.GetStrandIndices(ids.data(), count, indices.data()))
    {
        return;
    }
    SelectStrands(Span<const int>(indices.data(), count));
}

void GuideControlPointsData::SelectStrands(Span<const int> strands)
{
    const int strandCount = int(selection_.size()) / countPerStrand_;
    for (int i = 0; i < strands.size(); ++i)
    {
        const int strand = strands[i];
        if (strand < 0 || strand >= strandCount || IsStrandSelected(strand))
        {
            continue;
        }
        for (int k = 0; k < countPerStrand_; ++k)
        {
            selection_[std::size_t(strand) * std::size_t(countPerStrand_) + std::size_t(k)] = true;
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
