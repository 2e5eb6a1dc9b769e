// A snapshot of part or all of a solver: the full descriptions of a particle set and a constraint set and, on
// request, copies of the meshes of collision-mesh particles. A capture is written to and read from a capture file
// and turned back into solver objects, either as new objects or by writing the descriptions onto existing ones.
#pragma once

#include "Zuvo/solver/GlobalIdSet.h"
#include "Zuvo/solver/Zuvo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

class PolygonMesh;
class SolverManager;

/// Never changes after it is made; holds no reference to the solver it came from.
class StateCapture
{
public:
    /// A copy of a mesh's vertices, triangle indices and vertex velocities.
    struct PolygonMeshDescription
    {
        PolygonMeshDescription() = default;
        /// Copies the mesh; a null mesh logs Warning "Attempt to capture mesh from null pointer" and stays empty.
        explicit PolygonMeshDescription(const std::shared_ptr<PolygonMesh>& mesh);
        /// A new mesh (holding its handle reference, as Zuvo_CreateMesh) with these vertices, triangles and
        /// velocities. Throws std::runtime_error for triangle indices beyond the vertices.
        std::shared_ptr<PolygonMesh> CreateMesh() const;

        std::vector<Zuvo_Vector3> vertices;
        std::vector<std::uint32_t> faces;
        std::vector<Zuvo_Vector3> vertexVelocities;
    };

    /// One element of the file's mesh dataset: variable-length views of a description's three arrays, in a
    /// record of the fixed size the file format gives.
    struct MeshLength
    {
        std::size_t length;
        void* pointer;
    };
    struct MeshRecord
    {
        MeshLength vertices;
        MeshLength faces;
        MeshLength vertexVelocities;
        unsigned char unused[72];
    };

    StateCapture() = default;
    /// Captures the sets behind the handles (a handle the solver does not hold contributes nothing). With
    /// filterConstraints, constraints that use a particle outside the captured particles are left out.
    StateCapture(SolverManager& solver, const void* particleSet, const void* constraintSet, bool filterConstraints,
                 bool copyMeshData);
    /// Captures every particle and constraint, unfiltered.
    StateCapture(SolverManager& solver, bool copyMeshData);

    /// Creates the captured objects (and the captured meshes) in the solver; either set may be null when nothing
    /// of its kind was created. Without mesh data, collision-mesh particles are left out (Warning "Filtered
    /// collision mesh particles because mesh data were not captured") and so are constraints using them. Errors
    /// of the solver pass on; the solver then holds nothing of this call.
    std::pair<GlobalIdSet*, GlobalIdSet*> CreateSolverObjects(SolverManager& solver) const;
    /// Writes the masked fields of every record onto the object of its id; true when every record was applied.
    /// With exitOnError, stops at the first refused record. Mesh data is written only when the capture has it.
    bool UpdateSolverObjects(SolverManager& solver, std::uint32_t particleMask, std::uint32_t constraintMask,
                             bool resetKinematicData, bool exitOnError) const;

    /// Makes a version-4 file in memory and saves it through the atomic-save layer; false (logged at Error) on
    /// failure, the target untouched and nothing of the HDF5 library left open.
    bool WriteToFile(const std::string& path) const;
    /// Reads versions 4, 3, 2, then 1; null after logging when none can be read or the file does not exist.
    static std::unique_ptr<StateCapture> CreateFromFile(const std::string& path);
    /// One version (any number other than 1 to 3 reads version 4); null after logging at Error on failure.
    static std::unique_ptr<StateCapture> CreateFromFileVersion(const std::string& path, int version);

    const std::vector<Zuvo_ParticleDescription>& GetParticles() const { return particles_; }
    const std::vector<Zuvo_ConstraintDescription>& GetConstraints() const { return constraints_; }
    const std::vector<PolygonMeshDescription>& GetMeshes() const { return meshes_; }
    bool CopiesMeshData() const { return copyMeshData_; }

private:
    void CaptureMeshes();
    /// Keeps the constraints whose used particle ids are all ids of captured particles.
    void KeepConstraintsOfCapturedParticles();
    void ReadFile(const std::string& path, int version);
    /// The bytes of a version-4 file of the capture; throws H5::Exception.
    std::string FileImage() const;
    bool UpdateParticle(SolverManager& solver, Zuvo_ParticleDescription record, std::uint32_t mask,
                        bool resetKinematicData) const;

    std::vector<Zuvo_ParticleDescription> particles_;
    std::vector<Zuvo_ConstraintDescription> constraints_;
    std::vector<PolygonMeshDescription> meshes_;
    bool copyMeshData_ = false;
};

/// Maps each record's id to the new id at the same position. Raises std::logic_error (reported to the assertion
/// manager as "particleData.size() == particleIds.size()") when the lengths differ.
std::map<Zuvo_GlobalId, Zuvo_GlobalId> CreateParticleIdMap(const std::vector<Zuvo_ParticleDescription>& particleData,
                                                           const std::vector<Zuvo_GlobalId>& particleIds);

} // namespace Zuvo
} // namespace Zantiv
