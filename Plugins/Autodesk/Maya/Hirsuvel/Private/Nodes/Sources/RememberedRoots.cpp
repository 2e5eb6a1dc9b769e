// Kept guide roots: the root-cache decision and the hair side of remembering, detaching and re-attaching roots.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/RememberedRoots.h"

#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"

#include <algorithm>
#include <cmath>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::MeshSurfacePosition;
using ::Zantiv::Hirsuvel::StrandTransform;

RootCacheDecision ChooseRootCacheMode(bool detach, int detachedCount, bool remember, bool rememberChanged)
{
    RootCacheDecision decision;
    decision.remember = remember;
    if (rememberChanged && !remember && detachedCount > 0)
    {
        decision.dropDetachedRoots = true;
        return decision;
    }
    if (!detach)
    {
        decision.mode = detachedCount > 0 ? RootCacheMode::Reattach : RootCacheMode::Attached;
        return decision;
    }
    if (detachedCount > 0)
    {
        decision.mode = RootCacheMode::Detached;
        return decision;
    }
    decision.mode = RootCacheMode::Detach;
    decision.switchRememberingOn = !remember;
    decision.remember = true;
    return decision;
}

RememberedRootArrays CaptureRoots(const IHair& hair)
{
    RememberedRootArrays roots;
    const int n = hair.GetStrandCount();
    if (n <= 0)
    {
        return roots;
    }
    std::vector<unsigned> ids(std::size_t(n), 0u);
    IHair::GetStrandIds(hair, 0, n, ids.data());
    std::vector<MeshSurfacePosition> positions(std::size_t(n), MeshSurfacePosition{-1, RootVector3(0.0f, 0.0f, 0.0f)});
    hair.GetSurfaceDependencies(0, n, positions.data());
    roots.faces.reserve(positions.size());
    roots.coordinates.reserve(positions.size());
    for (const MeshSurfacePosition& position : positions)
    {
        roots.faces.push_back(position.faceIndex);
        roots.coordinates.push_back(position.barycentricCoordinate);
    }
    roots.ids.assign(ids.begin(), ids.end());
    return roots;
}

int LoadRememberedRoots(IHair& hair, const RememberedRootArrays& roots)
{
    std::size_t n = std::min({roots.faces.size(), roots.coordinates.size(), roots.ids.size()});
    const bool hasAngles = !roots.angles.empty();
    if (hasAngles)
    {
        n = std::min(n, roots.angles.size());
    }
    const std::size_t longest = std::max({roots.faces.size(), roots.coordinates.size(), roots.ids.size()});
    if (n != longest || (hasAngles && roots.angles.size() != longest))
    {
        ZANTIV_LOG_WARNING("The remembered roots do not agree (faces {}, coordinates {}, ids {}, angles {}): "
                           "keeping the first {} roots",
                           roots.faces.size(), roots.coordinates.size(), roots.ids.size(), roots.angles.size(), n);
    }
    const int count = int(n);
    hair.SetStrandCount(count);
    if (hasAngles)
    {
        hair.SetUsingPerStrandRotationAngles(true);
    }
    hair.SetUsesStrandIds(true);
    std::vector<MeshSurfacePosition> positions(n);
    std::vector<unsigned> ids(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        positions[i] = MeshSurfacePosition{roots.faces[i], roots.coordinates[i]};
        ids[i] = unsigned(roots.ids[i]);
    }
    if (count > 0)
    {
        if (hasAngles)
        {
            hair.SetPerStrandRotationAngles(0, count, roots.angles.data());
        }
        hair.SetSurfaceDependencies(0, count, positions.data());
        hair.SetStrandIds(0, count, ids.data());
    }
    return count;
}

float DirectionToRotationAngle(const RootVector3& thirdAxis, const RootVector3& secondAxis,
                               const RootVector3& direction)
{
    const RootVector3 projected = direction - thirdAxis * thirdAxis.dot(direction);
    const RootVector3 s = projected.Normalized();
    float cosine = secondAxis.dot(s) / (s.length() * secondAxis.length());
    if (std::isnan(cosine))
    {
        cosine = 1.0f;
    }
    cosine = std::clamp(cosine, -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    return thirdAxis.dot(secondAxis.cross(s)) > 0.0f ? -angle : angle;
}

DetachedRoots CaptureDetachedRoots(const IHair& hair)
{
    DetachedRoots roots;
    const int n = std::max(hair.GetStrandCount(), 0);
    roots.positions.assign(std::size_t(n), RootVector3(0.0f, 0.0f, 0.0f));
    std::vector<StrandTransform> transforms(std::size_t(n), StrandTransform::Identity());
    if (n > 0)
    {
        hair.GetStrandToObjectTransforms(0, n, transforms.data());
    }
    roots.directions.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
    {
        hair.GetStrandPoints(i, 0, 1, &roots.positions[std::size_t(i)], ::Zantiv::Hirsuvel::CoordinateSpace_Object);
        roots.directions.push_back(transforms[std::size_t(i)].column(1));
    }
    return roots;
}

std::vector<float> ApplyDetachedDirections(IHair& hair, const std::vector<RootVector3>& directions)
{
    const int n = std::max(hair.GetStrandCount(), 0);
    std::vector<float> angles(std::size_t(n), 0.0f);
    hair.SetUsingPerStrandRotationAngles(true);
    if (n == 0)
    {
        return angles;
    }
    if (directions.size() < std::size_t(n))
    {
        ZANTIV_LOG_WARNING("{} detached root directions for {} guides: the others keep their frames", directions.size(),
                           n);
    }
    std::vector<StrandTransform> transforms(std::size_t(n), StrandTransform::Identity());
    hair.GetStrandToObjectTransforms(0, n, transforms.data());
    const std::size_t covered = std::min(directions.size(), std::size_t(n));
    for (std::size_t i = 0; i < covered; ++i)
    {
        angles[i] = DirectionToRotationAngle(transforms[i].column(2), transforms[i].column(1), directions[i]);
    }
    hair.SetPerStrandRotationAngles(0, n, angles.data());
    // The frames turn with the new angles.
    hair.InvalidateCaches();
    return angles;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
