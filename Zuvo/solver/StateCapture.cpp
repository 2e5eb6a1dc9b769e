#include "Zuvo/solver/StateCapture.h"

#include "NativeTools/Log.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/PolygonMesh.h"
#include "Zuvo/solver/SolverManager.h"

#include <algorithm>
#include <set>

namespace Zantiv
{
namespace Zuvo
{

namespace StateCaptureDetail
{

// The mesh index a capture stores in a particle's mesh field: its low 32 bits as a signed number.
std::int32_t MeshIndexOf(const Zuvo_ParticleDescription& particle)
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(particle.polygonMesh)));
}

Zuvo_PolygonMeshHandle IndexAsHandle(std::int64_t index)
{
    return reinterpret_cast<Zuvo_PolygonMeshHandle>(static_cast<std::intptr_t>(index));
}

// Whether every particle id the constraint uses passes the test.
template <class Test>
bool UsesOnly(const Zuvo_ConstraintDescription& constraint, Test&& test)
{
    const std::uint32_t used = GetConstraintParticleCount(constraint.type);
    for (std::uint32_t k = 0; k < used; ++k)
    {
        if (!test(constraint.particleIds.data[k]))
        {
            return false;
        }
    }
    return true;
}

std::vector<PBD::Vector3> ToVectors(const std::vector<Zuvo_Vector3>& values)
{
    std::vector<PBD::Vector3> vectors(values.size());
    std::transform(values.begin(), values.end(), vectors.begin(),
                   [](const Zuvo_Vector3& v) { return PBD::ToVector3(v); });
    return vectors;
}

// Writes the vertices and triangles of a captured mesh onto a mesh; false, changing nothing, when a triangle
// names a vertex the description does not have.
bool Overwrite(PolygonMesh& mesh, const StateCapture::PolygonMeshDescription& description)
{
    const auto vertexCount = static_cast<std::uint32_t>(description.vertices.size());
    const bool valid =
        description.faces.size() % 3 == 0 && std::all_of(description.faces.begin(), description.faces.end(),
                                                         [&](std::uint32_t index) { return index < vertexCount; });
    if (!valid)
    {
        ZANTIV_LOG_ERROR("Captured mesh with a face vertex index beyond its vertices");
        return false;
    }
    const auto vertices = ToVectors(description.vertices);
    mesh.SetVertices(vertices.data(), static_cast<int>(vertices.size()));
    mesh.SetTriangles(static_cast<int>(description.faces.size() / 3), description.faces.data(), false);
    return true;
}

// Drops the client's handle reference of each mesh re-created by one call, whatever the call's outcome: the meshes
// then live exactly as long as the colliders that carry them.
struct ReleaseHandles
{
    ~ReleaseHandles()
    {
        for (const std::shared_ptr<PolygonMesh>& mesh : meshes)
        {
            if (mesh)
            {
                mesh->ReleaseSelf();
            }
        }
    }
    std::vector<std::shared_ptr<PolygonMesh>>& meshes;
};

} // namespace StateCaptureDetail

using namespace StateCaptureDetail;

// Mesh descriptions ---------------------------------------------------------------------------------------------------

StateCapture::PolygonMeshDescription::PolygonMeshDescription(const std::shared_ptr<PolygonMesh>& mesh)
{
    if (!mesh)
    {
        ZANTIV_LOG_WARNING("Attempt to capture mesh from null pointer");
        return;
    }
    for (const PBD::Vector3& vertex : mesh->GetVertices())
    {
        vertices.push_back(PBD::ToZuvo(vertex));
    }
    faces = mesh->GetTopology().GetFaceIndices();
    for (const PBD::Vector3& velocity : mesh->GetVertexVelocities())
    {
        vertexVelocities.push_back(PBD::ToZuvo(velocity));
    }
}

std::shared_ptr<PolygonMesh> StateCapture::PolygonMeshDescription::CreateMesh() const
{
    std::shared_ptr<PolygonMesh> mesh = PolygonMesh::Create();
    try
    {
        const auto points = ToVectors(vertices);
        mesh->SetVertices(points.data(), static_cast<int>(points.size()));
        mesh->SetTriangles(static_cast<int>(faces.size() / 3), faces.data(), false);
        if (vertexVelocities.size() == vertices.size())
        {
            const auto velocities = ToVectors(vertexVelocities);
            mesh->SetVertexVelocities(velocities.data(), static_cast<int>(velocities.size()));
        }
    }
    catch (...)
    {
        mesh->ReleaseSelf();
        throw;
    }
    return mesh;
}

// Taking a capture ----------------------------------------------------------------------------------------------------

StateCapture::StateCapture(SolverManager& solver, const void* particleSet, const void* constraintSet,
                           bool filterConstraints, bool copyMeshData)
    : copyMeshData_(copyMeshData)
{
    particles_.resize(solver.GetParticleCount(particleSet), Zuvo_ParticleDescription{});
    if (!particles_.empty())
    {
        solver.GetParticleInformation(particleSet, particles_.data(), ParticleInformation_All);
    }
    constraints_.resize(solver.GetConstraintCount(constraintSet), Zuvo_ConstraintDescription{});
    if (!constraints_.empty())
    {
        solver.GetConstraintInformation(constraintSet, constraints_.data(), ConstraintInformation_All);
    }
    if (copyMeshData_)
    {
        CaptureMeshes();
    }
    if (filterConstraints)
    {
        KeepConstraintsOfCapturedParticles();
    }
}

StateCapture::StateCapture(SolverManager& solver, bool copyMeshData)
    : StateCapture(solver, &solver.AllParticles(), &solver.AllConstraints(), false, copyMeshData)
{
}

void StateCapture::CaptureMeshes()
{
    std::map<Zuvo_PolygonMeshHandle, std::int64_t> indices;
    for (Zuvo_ParticleDescription& particle : particles_)
    {
        if (particle.polygonMesh == nullptr)
        {
            particle.polygonMesh = IndexAsHandle(-1);
            continue;
        }
        const auto found = indices.find(particle.polygonMesh);
        if (found != indices.end())
        {
            particle.polygonMesh = IndexAsHandle(found->second);
            continue;
        }
        const auto index = static_cast<std::int64_t>(meshes_.size());
        meshes_.emplace_back(PolygonMesh::Find(particle.polygonMesh));
        indices.emplace(particle.polygonMesh, index);
        particle.polygonMesh = IndexAsHandle(index);
    }
}

void StateCapture::KeepConstraintsOfCapturedParticles()
{
    std::set<Zuvo_GlobalId> captured;
    for (const Zuvo_ParticleDescription& particle : particles_)
    {
        captured.insert(particle.id);
    }
    const auto dropped =
        std::remove_if(constraints_.begin(), constraints_.end(),
                       [&](const Zuvo_ConstraintDescription& constraint)
                       { return !UsesOnly(constraint, [&](Zuvo_GlobalId id) { return captured.count(id) != 0; }); });
    constraints_.erase(dropped, constraints_.end());
}

// Re-creating objects
// ---------------------------------------------------------------------------------------------------

std::pair<GlobalIdSet*, GlobalIdSet*> StateCapture::CreateSolverObjects(SolverManager& solver) const
{
    std::vector<std::shared_ptr<PolygonMesh>> createdMeshes(meshes_.size());
    const ReleaseHandles release{createdMeshes};
    std::vector<Zuvo_ParticleDescription> created;
    bool leftOut = false;
    for (Zuvo_ParticleDescription particle : particles_)
    {
        if (copyMeshData_)
        {
            const std::int32_t index = MeshIndexOf(particle);
            particle.polygonMesh = nullptr;
            if (index >= 0 && static_cast<std::size_t>(index) < meshes_.size())
            {
                if (!createdMeshes[index])
                {
                    createdMeshes[index] = meshes_[index].CreateMesh();
                }
                particle.polygonMesh = createdMeshes[index].get();
            }
        }
        else if (particle.type == ParticleType_CollisionMesh)
        {
            leftOut = true;
            continue;
        }
        else
        {
            // A handle stored without its mesh means nothing here.
            particle.polygonMesh = nullptr;
        }
        created.push_back(particle);
    }
    if (leftOut)
    {
        ZANTIV_LOG_WARNING("Filtered collision mesh particles because mesh data were not captured");
    }

    GlobalIdSet* particleSet = nullptr;
    std::vector<Zuvo_GlobalId> newIds(created.size());
    if (!created.empty())
    {
        particleSet = solver.CreateParticles(created.data(), static_cast<std::uint32_t>(created.size()),
                                             ParticleInformation_All, newIds.data());
    }
    GlobalIdSet* constraintSet = nullptr;
    if (!constraints_.empty())
    {
        const auto idMap = CreateParticleIdMap(created, newIds);
        std::vector<Zuvo_ConstraintDescription> constraints;
        for (Zuvo_ConstraintDescription constraint : constraints_)
        {
            if (UsesOnly(constraint, [&](Zuvo_GlobalId id) { return idMap.count(id) != 0; }))
            {
                const std::uint32_t used = GetConstraintParticleCount(constraint.type);
                for (std::uint32_t k = 0; k < used; ++k)
                {
                    constraint.particleIds.data[k] = idMap.at(constraint.particleIds.data[k]);
                }
                constraints.push_back(constraint);
            }
        }
        try
        {
            constraintSet = solver.CreateConstraints(constraints.data(), static_cast<std::uint32_t>(constraints.size()),
                                                     ConstraintInformation_All, nullptr);
        }
        catch (...)
        {
            if (particleSet != nullptr)
            {
                solver.RemoveParticles(particleSet);
            }
            throw;
        }
    }
    return {particleSet, constraintSet};
}

std::map<Zuvo_GlobalId, Zuvo_GlobalId> CreateParticleIdMap(const std::vector<Zuvo_ParticleDescription>& particleData,
                                                           const std::vector<Zuvo_GlobalId>& particleIds)
{
    if (particleData.size() != particleIds.size())
    {
        RaiseAssertFailure<std::logic_error>("particleData.size() == particleIds.size()", "", ZANTIV_LOCATION);
    }
    std::map<Zuvo_GlobalId, Zuvo_GlobalId> map;
    for (std::size_t i = 0; i < particleData.size(); ++i)
    {
        map.emplace(particleData[i].id, particleIds[i]);
    }
    return map;
}

// Writing onto existing objects
// -----------------------------------------------------------------------------------------

bool StateCapture::UpdateSolverObjects(SolverManager& solver, std::uint32_t particleMask, std::uint32_t constraintMask,
                                       bool resetKinematicData, bool exitOnError) const
{
    // Without captured meshes the stored handles mean nothing to this solver.
    if (!copyMeshData_)
    {
        particleMask &= ~std::uint32_t(ParticleInformation_PolygonMesh);
    }
    bool result = true;
    for (const Zuvo_ParticleDescription& particle : particles_)
    {
        if (!UpdateParticle(solver, particle, particleMask, resetKinematicData))
        {
            result = false;
            if (exitOnError)
            {
                return false;
            }
        }
    }
    for (const Zuvo_ConstraintDescription& constraint : constraints_)
    {
        if (!solver.SetConstraintDescription(constraint.id, constraint, constraintMask))
        {
            result = false;
            if (exitOnError)
            {
                return false;
            }
        }
    }
    return result;
}

bool StateCapture::UpdateParticle(SolverManager& solver, Zuvo_ParticleDescription record, std::uint32_t mask,
                                  bool resetKinematicData) const
{
    if ((mask & ParticleInformation_PolygonMesh) != 0)
    {
        const std::int32_t index = MeshIndexOf(record);
        record.polygonMesh = nullptr;
        if (index >= 0)
        {
            Zuvo_ParticleDescription current{};
            if (static_cast<std::size_t>(index) >= meshes_.size() ||
                !solver.GetParticleDescription(record.id, current, ParticleInformation_PolygonMesh))
            {
                return false;
            }
            const std::shared_ptr<PolygonMesh> mesh = PolygonMesh::Find(current.polygonMesh);
            if (!mesh || !Overwrite(*mesh, meshes_[index]))
            {
                return false;
            }
            record.polygonMesh = mesh.get();
        }
    }
    return solver.SetParticleDescription(record.id, record, mask, resetKinematicData);
}

} // namespace Zuvo
} // namespace Zantiv
