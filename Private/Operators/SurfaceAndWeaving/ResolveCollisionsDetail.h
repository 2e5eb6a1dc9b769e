// The per-strand resolvers of the resolve-collisions operator: the rigid turn of Stiff and Bend and the joint by
// joint bend of Soft, with the settings and queries they share. Used by ResolveCollisions only.
#pragma once

#include "Private/IFunction.h"
#include "Private/Operators/SurfaceAndWeaving/CollisionRayScene.h"
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisions.h"

#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{
namespace ResolveCollisionsDetail
{

// Searches stop after this many steps whatever the angles say, so that no setting can make them endless.
constexpr int MaximumSearchSteps = 1 << 20;

struct Settings
{
    int mode = ResolveCollisions::ResolveMode_Stiff;
    float angleStep = 0.0f;
    float angleMax = 0.0f;
    float angleMaxBackward = 0.0f;
    float angleSegmentMax = 0.0f;
    float plasticity = 0.0f;
    float recoveryRate = 0.0f;
    int affectedSegmentCount = 0;
    float affectedFalloff = 0.0f;
    float scaleMinimum = 1.0f;
    float scaleAngle = 0.0f;
    bool preserveRotations = true;
    std::string strandGroupPattern;

    // The strand scale of a rigid turn by angle: scaleMinimum at and beyond scaleAngle, blended linearly below.
    float Scale(float angle) const;
};

// What one strand's resolver reads.
struct StrandQuery
{
    const CollisionRayScene& scene;
    const Settings& settings;
    const IFunction<float, float>* recoveryFunction;
    // The normal of the distribution mesh's polygon under the root.
    Vector3 normal;
};

// The weights with which a turn of segment i is shared by the segments first..i before it (first =
// max(0, i + 1 - affectedCount)): 1 for i, falloff for i - 1, falloff² for i - 2, ... Entry k of weights is segment
// k's; entries below first are left alone. Returns their sum. weights must hold i + 1 entries.
float ShareTurn(int i, int affectedCount, float falloff, std::vector<float>& weights, int& first);

// Stiff and Bend: the strand p (c points) turned about its root out of the meshes into q.
void ResolveRigid(const StrandQuery& query, ResolveCollisions::StrandCollisionState& state,
                  const std::vector<Vector3>& p, std::vector<Vector3>& q);

// Soft: the strand bent joint by joint; transform is the strand's strand-to-object transform.
void ResolveSoft(const StrandQuery& query, ResolveCollisions::StrandCollisionState& state,
                 const StrandTransform& transform, const std::vector<Vector3>& p, std::vector<Vector3>& q);

} // namespace ResolveCollisionsDetail
} // namespace Hirsuvel
} // namespace Zantiv
