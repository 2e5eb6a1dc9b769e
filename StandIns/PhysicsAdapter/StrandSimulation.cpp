// The stand-in engine's strand dynamics: position-based chains, sub-stepped, strip by strip in parallel.
#include "StandIns/PhysicsAdapter/StrandSimulation.h"

#include "StandIns/PhysicsAdapter/MaterialMaps.h"

#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "Geometry/Native/IPolylineMesh.h"
#include "NativeTools/ParallelFor.h"

#include <algorithm>
#include <cmath>

namespace Zantiv::PhysicsAdapter
{

using namespace Geometry;
using Plugins::Prisk::IWorldGeometry;

namespace
{

/// v turned by the rotation that takes the direction of from to the direction of to (the shortest turn).
Vector3 TurnLike(const Vector3& from, const Vector3& to, const Vector3& v)
{
    const float fromLength = from.length();
    const float toLength = to.length();
    if (fromLength == 0.0f || toLength == 0.0f)
    {
        return v;
    }
    const Vector3 a = from * (1.0f / fromLength);
    const Vector3 b = to * (1.0f / toLength);
    const Vector3 axis = a.cross(b);
    const float sine = axis.length();
    const float cosine = std::clamp(a.dot(b), -1.0f, 1.0f);
    if (sine < 1e-7f)
    {
        // The same direction, or the opposite one: half a turn about any axis perpendicular to it.
        if (cosine > 0.0f)
        {
            return v;
        }
        const Vector3 side = std::fabs(a[0]) < 0.9f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
        const Vector3 k = a.cross(side).Normalized();
        return k * (2.0f * k.dot(v)) - v;
    }
    const Vector3 k = axis * (1.0f / sine);
    return v * cosine + k.cross(v) * sine + k * (k.dot(v) * (1.0f - cosine));
}

float Length(const Vector3& v)
{
    return std::sqrt(v.dot(v));
}

int HeldCount(int pointCount, float heldFraction)
{
    if (pointCount == 1)
    {
        return heldFraction > 0.0f ? 1 : 0;
    }
    int held = 0;
    while (held < pointCount && float(held) / float(pointCount - 1) < heldFraction)
    {
        ++held;
    }
    return held;
}

} // namespace

IPolylineMesh* StrandSimulation::GetPolyline(IWorldGeometry& geometry)
{
    IGeometry* shape = geometry.GetGeometry();
    return shape != nullptr && shape->GetType() == GeometryType_PolylineMesh ? static_cast<IPolylineMesh*>(shape)
                                                                             : nullptr;
}

StrandSimulation::StrandSimulation(IWorldGeometry& geometry)
{
    IPolylineMesh* mesh = GetPolyline(geometry);
    if (mesh == nullptr)
    {
        return;
    }
    const Transform toWorld = geometry.GetObjectToWorldTransform(0.0);
    const unsigned vertexCount = mesh->GetVertexCount();
    for (unsigned strip = 0; strip < mesh->GetStripCount(); ++strip)
    {
        offsets_.push_back(mesh->GetStripOffset(strip));
        counts_.push_back(mesh->GetStripVertexCount(strip));
    }
    restPositions_.reserve(vertexCount);
    for (unsigned k = 0; k < vertexCount; ++k)
    {
        restPositions_.push_back(toWorld.transformPoint(mesh->GetVertex(k)));
    }
    positions_ = restPositions_;
    velocities_.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    // Entry k: the rest distance from point k to the next point (restLengths_) and to the one after (bendLengths_)
    // of its strip; 0 where there is none.
    restLengths_.assign(vertexCount, 0.0f);
    bendLengths_.assign(vertexCount, 0.0f);
    for (std::size_t strip = 0; strip < counts_.size(); ++strip)
    {
        const int first = offsets_[strip];
        for (int l = 0; l + 1 < counts_[strip]; ++l)
        {
            const std::size_t k = std::size_t(first + l);
            restLengths_[k] = Length(restPositions_[k + 1] - restPositions_[k]);
            if (l + 2 < counts_[strip])
            {
                bendLengths_[k] = Length(restPositions_[k + 2] - restPositions_[k]);
            }
        }
        // Neighbouring strips of one point count are stepped side by side.
        Group* last = groups_.empty() ? nullptr : &groups_.back();
        if (last != nullptr && last->pointCount == counts_[strip] && last->stripCount < StrandGroupStep::Lanes)
        {
            ++last->stripCount;
        }
        else
        {
            groups_.push_back(Group{int(strip), 1, counts_[strip]});
        }
    }
}

bool StrandSimulation::MatchesStrips(const IPolylineMesh& mesh) const
{
    if (mesh.GetStripCount() != counts_.size() || mesh.GetVertexCount() != positions_.size())
    {
        return false;
    }
    for (unsigned strip = 0; strip < counts_.size(); ++strip)
    {
        if (mesh.GetStripOffset(strip) != offsets_[strip] || mesh.GetStripVertexCount(strip) != counts_[strip])
        {
            return false;
        }
    }
    return true;
}

StrandSimulation::MaterialSettings StrandSimulation::ReadMaterial(IWorldGeometry& geometry) const
{
    Plugins::Prisk::IMaterial& material = *geometry.GetMaterial();
    MaterialSettings settings;
    settings.heldFraction = ReadSingleFloat(material, 332, 0.0f);
    settings.density = ReadSingleFloat(material, 8, 1.0f);
    if (!(settings.density > 1e-6f))
    {
        settings.density = 1e-6f;
    }
    settings.stiffness = std::clamp(ReadSingleFloat(material, 257, 0.0f), 0.0f, 1.0f);
    settings.spacingOffset = std::max(ReadSingleFloat(material, 311, 0.0f), 0.0f);
    settings.groupStiffness = std::clamp(ReadSingleFloat(material, 336, 0.0f), 0.0f, 1.0f);
    settings.groupExtent = ReadSingleFloat(material, 335, 1.0f);
    settings.groupWeights = ReadPerElementFloats(material, 334, 1, std::int32_t(counts_.size()));
    settings.velocities = ReadPerElementFloats(material, 271, 3, std::int32_t(positions_.size()));
    return settings;
}

void StrandSimulation::ShapeTargets(int strip, const IPolylineMesh& mesh, const Transform& toWorld,
                                    Vector3* targets) const
{
    const int first = offsets_[strip];
    const int count = counts_[strip];
    const Vector3 root = toWorld.transformPoint(mesh.GetVertices()[first]);
    if (count < 2)
    {
        targets[0] = root;
        return;
    }
    const Vector3 second = toWorld.transformPoint(mesh.GetVertices()[first + 1]);
    const Vector3& restRoot = restPositions_[first];
    const Vector3 restDirection = restPositions_[first + 1] - restRoot;
    for (int l = 0; l < count; ++l)
    {
        targets[l] = root + TurnLike(restDirection, second - root, restPositions_[first + l] - restRoot);
    }
    targets[1] = second;
}

void StrandSimulation::StepGroup(const Group& group, const IPolylineMesh& mesh, const Transform& toWorld,
                                 const MaterialSettings& material, StrandGroupStep::Settings settings,
                                 const std::vector<const Collider*>& colliders, StrandGroupStep& stepper,
                                 std::vector<Vector3>& targets)
{
    StrandGroupStep::Strip strips[StrandGroupStep::Lanes];
    targets.resize(std::size_t(group.pointCount) * StrandGroupStep::Lanes);
    for (int lane = 0; lane < group.stripCount; ++lane)
    {
        const int strip = group.firstStrip + lane;
        const int first = offsets_[std::size_t(strip)];
        Vector3* stripTargets = targets.data() + std::size_t(lane) * std::size_t(group.pointCount);
        ShapeTargets(strip, mesh, toWorld, stripTargets);
        StrandGroupStep::Strip& entry = strips[lane];
        entry.positions = positions_.data() + first;
        entry.velocities = velocities_.data() + first;
        entry.restLengths = restLengths_.data() + first;
        entry.bendLengths = bendLengths_.data() + first;
        entry.targets = stripTargets;
        entry.givenVelocities = material.velocities != nullptr ? material.velocities + std::size_t(first) * 3 : nullptr;
        entry.groupPull = material.groupWeights != nullptr
                              ? std::clamp(material.groupStiffness * material.groupWeights[strip], 0.0f, 1.0f)
                              : 0.0f;
    }
    settings.heldCount = HeldCount(group.pointCount, material.heldFraction);
    stepper.Run(strips, group.stripCount, group.pointCount, settings, colliders);
}

void StrandSimulation::Step(IWorldGeometry& geometry, const StrandStepSettings& settings,
                            const std::vector<const Collider*>& colliders, float timeStep)
{
    IPolylineMesh* mesh = GetPolyline(geometry);
    if (mesh == nullptr || !MatchesStrips(*mesh) || !(timeStep > 0.0f))
    {
        return;
    }
    const Transform toWorld = geometry.GetObjectToWorldTransform(0.0);
    const MaterialSettings material = ReadMaterial(geometry);
    StrandGroupStep::Settings group;
    group.gravity = settings.gravity;
    group.wind = settings.wind;
    group.damping = settings.damping;
    group.drag = settings.drag;
    group.lift = settings.lift;
    group.density = material.density;
    group.stiffness = material.stiffness;
    group.maximumVelocity = settings.automaticMaximumVelocity ? 0.0f : std::max(settings.maximumVelocity, 0.0f);
    group.subStepCount = settings.subStepCount;
    group.iterationCount = settings.iterationCount;
    group.timeStep = timeStep;
    group.groupExtent = material.groupExtent;
    group.collisionRadius = settings.particleRadius + material.spacingOffset;
    const int groupCount = int(groups_.size());
    static_cast<void>(ParallelFor(
        0, groupCount,
        [&](int begin, int end)
        {
            StrandGroupStep stepper;
            std::vector<Vector3> targets;
            for (int index = begin; index < end; ++index)
            {
                StepGroup(groups_[std::size_t(index)], *mesh, toWorld, material, group, colliders, stepper, targets);
            }
        },
        SetUpTaskGrain(groupCount)));
    Publish(geometry, *mesh, toWorld);
}

void StrandSimulation::Reset(IWorldGeometry& geometry)
{
    positions_ = restPositions_;
    std::fill(velocities_.begin(), velocities_.end(), Vector3(0.0f, 0.0f, 0.0f));
    IPolylineMesh* mesh = GetPolyline(geometry);
    if (mesh != nullptr && MatchesStrips(*mesh))
    {
        Publish(geometry, *mesh, geometry.GetObjectToWorldTransform(0.0));
    }
}

void StrandSimulation::Publish(IWorldGeometry& geometry, IPolylineMesh& mesh, const Transform& toWorld) const
{
    Transform toObject;
    InvertTransform(toObject, toWorld, true);
    Vector3* vertices = mesh.GetVertices();
    for (std::size_t k = 0; k < positions_.size(); ++k)
    {
        vertices[k] = toObject.transformPoint(positions_[k]);
    }
    const auto count = std::int32_t(positions_.size());
    if (count == 0)
    {
        return;
    }
    Plugins::Prisk::IMaterial* material = geometry.GetMaterial();
    material->SetFloatMap(299, MapStructureType_PerElement, &count, positions_[0].data());
    material->SetFloatMap(271, MapStructureType_PerElement, &count, velocities_[0].data());
}

} // namespace Zantiv::PhysicsAdapter
