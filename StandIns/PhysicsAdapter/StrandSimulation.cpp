// The stand-in engine's strand dynamics: position-based chains, sub-stepped, strip by strip in parallel.
#include "StandIns/PhysicsAdapter/StrandSimulation.h"

#include "StandIns/PhysicsAdapter/MaterialMaps.h"

#include "Plugins/Prisk/Private/IMaterial.h"
#include "Plugins/Prisk/Private/IWorldGeometry.h"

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

/// Moves the two ends of a segment towards its length, by their inverse masses.
void KeepDistance(Vector3& p0, Vector3& p1, float w0, float w1, float restLength, float strength)
{
    const float weight = w0 + w1;
    if (weight == 0.0f)
    {
        return;
    }
    const Vector3 d = p1 - p0;
    const float length = d.length();
    if (length == 0.0f)
    {
        return;
    }
    const Vector3 correction = d * (strength * (length - restLength) / (length * weight));
    p0 += correction * w0;
    p1 -= correction * w1;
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

void StrandSimulation::StepStrip(int strip, const IPolylineMesh& mesh, const Transform& toWorld,
                                 const MaterialSettings& material, const StrandStepSettings& settings,
                                 const std::vector<const Collider*>& colliders, float timeStep,
                                 std::vector<Vector3>& scratch)
{
    const int first = offsets_[strip];
    const int count = counts_[strip];
    const int held = HeldCount(count, material.heldFraction);
    // The shape targets of every point (held ones first), then the predicted positions.
    scratch.resize(std::size_t(count) * 2);
    Vector3* targets = scratch.data();
    Vector3* predicted = scratch.data() + count;
    ShapeTargets(strip, mesh, toWorld, targets);
    Vector3* x = positions_.data() + first;
    Vector3* v = velocities_.data() + first;
    if (material.velocities != nullptr)
    {
        for (int l = held; l < count; ++l)
        {
            const float* given = material.velocities + std::size_t(first + l) * 3;
            v[l] = Vector3(given[0], given[1], given[2]);
        }
    }
    const float groupPull = material.groupWeights != nullptr
                                ? std::clamp(material.groupStiffness * material.groupWeights[strip], 0.0f, 1.0f)
                                : 0.0f;
    const float radius = settings.particleRadius + material.spacingOffset;
    const int subSteps = std::max(settings.subStepCount, 1);
    const float h = timeStep / float(subSteps);
    const float keep = std::max(0.0f, 1.0f - settings.damping * h);
    for (int sub = 0; sub < subSteps; ++sub)
    {
        // Held points reach their targets at the last sub-step, in equal moves.
        for (int l = 0; l < held; ++l)
        {
            predicted[l] = x[l] + (targets[l] - x[l]) * (1.0f / float(subSteps - sub));
        }
        for (int l = held; l < count; ++l)
        {
            const Vector3 tangent = (l + 1 < count ? x[l + 1] - x[l] : x[l] - x[l - 1]).Normalized();
            const Vector3 relative = v[l] - settings.wind;
            const Vector3 across = relative - tangent * relative.dot(tangent);
            const Vector3 air = (relative * settings.drag + across * settings.lift) * (1.0f / material.density);
            v[l] = (v[l] + (settings.gravity - air) * h) * keep;
            predicted[l] = x[l] + v[l] * h;
        }
        for (int iteration = 0; iteration < std::max(settings.iterationCount, 1); ++iteration)
        {
            for (int l = 0; l + 1 < count; ++l)
            {
                const float restLength = (restPositions_[first + l + 1] - restPositions_[first + l]).length();
                KeepDistance(predicted[l], predicted[l + 1], l < held ? 0.0f : 1.0f, l + 1 < held ? 0.0f : 1.0f,
                             restLength, 1.0f);
            }
            for (int l = 0; material.stiffness > 0.0f && l + 2 < count; ++l)
            {
                const float restLength = (restPositions_[first + l + 2] - restPositions_[first + l]).length();
                KeepDistance(predicted[l], predicted[l + 2], l < held ? 0.0f : 1.0f, l + 2 < held ? 0.0f : 1.0f,
                             restLength, material.stiffness);
            }
        }
        // The segments then get their lengths back exactly, from the root to the tip.
        for (int l = std::max(held, 1); l < count; ++l)
        {
            const float restLength = (restPositions_[first + l] - restPositions_[first + l - 1]).length();
            Vector3 segment = predicted[l] - predicted[l - 1];
            segment.SetLength(restLength);
            predicted[l] = predicted[l - 1] + segment;
        }
        for (int l = held; l < count; ++l)
        {
            if (groupPull > 0.0f && float(l) <= material.groupExtent * float(count - 1))
            {
                predicted[l] += (targets[l] - predicted[l]) * groupPull;
            }
            if (!colliders.empty())
            {
                Vector3 unused = predicted[l] - x[l];
                CollideWithAll(colliders, predicted[l], unused, radius);
            }
        }
        for (int l = 0; l < count; ++l)
        {
            v[l] = (predicted[l] - x[l]) * (1.0f / h);
            if (!settings.automaticMaximumVelocity && settings.maximumVelocity > 0.0f &&
                v[l].length() > settings.maximumVelocity)
            {
                v[l].SetLength(settings.maximumVelocity);
            }
            x[l] = predicted[l];
        }
    }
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
    const int stripCount = int(counts_.size());
    static_cast<void>(ParallelFor(
        0, stripCount,
        [&](int begin, int end)
        {
            std::vector<Vector3> scratch;
            for (int strip = begin; strip < end; ++strip)
            {
                StepStrip(strip, *mesh, toWorld, material, settings, colliders, timeStep, scratch);
            }
        },
        SetUpTaskGrain(stripCount)));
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
