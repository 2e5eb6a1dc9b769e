// Pieces the legacy-viewport shape UIs share: scopes that switch lighting off and keep the point size for
// immediate-mode drawing, hit tests of points in OpenGL's selection mode, the choice of the nearest pick, the
// back-facing test of a strand and the widening of a pick to the picked strand's group.
#pragma once

#include <maya/M3dView.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>

#include <optional>
#include <vector>

class MFnSingleIndexedComponent;

namespace Zantiv::Hirsuvel
{
class StrandGroupApplicationTester;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

/// Switches lighting off for the scope and back on when it was on.
class LightingOff
{
public:
    LightingOff();
    ~LightingOff();
    LightingOff(const LightingOff&) = delete;
    LightingOff& operator=(const LightingOff&) = delete;

private:
    bool wasOn_;
};

/// Sets the point size for the scope and puts the previous one back.
class PointSizeScope
{
public:
    explicit PointSizeScope(float size);
    ~PointSizeScope();
    PointSizeScope(const PointSizeScope&) = delete;
    PointSizeScope& operator=(const PointSizeScope&) = delete;

private:
    float previous_ = 1.0f;
};

/// The z of an object-space point after the alignment matrix (greater is nearer to the viewer).
double AlignedDepth(const MPoint& objectPoint, const MMatrix& alignment);

/// Keeps the candidate with the greatest aligned depth; ties keep the earlier one.
struct NearestPick
{
    std::optional<int> index;
    double depth = 0.0;

    void Offer(int candidate, double candidateDepth)
    {
        if (!index || candidateDepth > depth)
        {
            index = candidate;
            depth = candidateDepth;
        }
    }
};

/// Whether the strand's first segment, taken to view space by the matrix, points away from the viewer; false for a
/// strand of fewer than two points.
bool StrandFacesAway(const Hair& hair, int strand, const MMatrix& toView);

/// Draws the object-space point in the view's selection mode; true when the selection region holds it.
bool HitsPoint(M3dView& view, const MPoint& point);

/// Adds every strand of the group to the component (the tester then allows that group only). A failed addition is
/// reported and gives false.
bool AddStrandGroup(Zantiv::Hirsuvel::StrandGroupApplicationTester& tester, int group,
                    MFnSingleIndexedComponent& component);

/// Object-space points to hit-test, each with the index it answers by.
struct PickCandidates
{
    std::vector<int> indices;
    std::vector<double> xyz;

    void Add(int index, const MPoint& point)
    {
        indices.push_back(index);
        xyz.insert(xyz.end(), {point.x, point.y, point.z});
    }
};

/// The indices of the candidates that the view's selection region holds, in the candidates' order: one pass of
/// the selection mode with each point named by its position among the candidates (one test per point when the
/// hit records do not fit).
std::vector<int> PointsHit(M3dView& view, const PickCandidates& candidates);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
