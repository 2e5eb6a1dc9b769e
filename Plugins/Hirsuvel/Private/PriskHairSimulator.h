// PriskHairSimulator: the hair simulator over the simulation library. The strands become one polyline world
// geometry of the host's model and the base and collision meshes polygon-mesh geometries; the model is prepared at
// a start time and stepped frame by frame, with the force fields' contributions added to the particle velocities
// before each step and the simulated points written back into the hair. The simulated geometry can be recorded,
// played back, and saved and loaded as chunks.
#pragma once

#include "Plugins/Hirsuvel/Private/PriskHost.h"

#include "Core/OperatorDefinition.h"
#include "Geometry/Native/Matrix.h"
#include "Private/HairSimulatorBase.h"
#include "Private/Maps/MeshValueSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Zantiv::Geometry
{
class PolylineMesh;
}

namespace Zantiv::Plugins::Prisk
{
class IWorldGeometry;
}

namespace Zantiv::Plugins::Hirsuvel
{

class IHair__deprecated;

/// The hair's owner keeps the hair pointer valid while the simulator uses it and sets the base mesh before every
/// Start and Step. One caller at a time. Calls into the library that throw are caught, logged, and leave the
/// simulation as the operation found it.
class PriskHairSimulator : public Prisk::Host, public ::Zantiv::Hirsuvel::HairSimulatorBase
{
public:
    /// The values the owner sets before Start (density is also taken at every Step).
    struct Settings
    {
        bool collideWithSurface = false;
        /// Integer map 275 of moving mesh geometries.
        std::int32_t surfaceResolution = 64;
        /// Float maps 257, 311 and 8 of the hair geometry.
        float stiffness = 0.5f;
        float spacingOffset = 0.0f;
        float density = 1.0f;
        /// The strand groups simulated (empty: all).
        std::string strandGroupPattern;
        /// Integer map 313.
        std::int32_t randomSeed = 1;
        /// The per-strand channel whose values feed map 334, with group stiffness (336) above 0.
        Zantiv::Plugins::MeshValueSource groupChannel;
        float groupStiffness = 0.0f;
        /// Float map 335.
        float groupHolderGridPosition = 1.0f;
        /// Float map 332, and the fraction of each strand kept at its input positions when results are read back.
        float holderParticlePosition = 0.15f;
    };

    /// The operator definition "HairDynamics" (operator type 22) of the dynamics node's parameters.
    static const Core::OperatorDefinition& GetDefinition();

    /// Loads the library from the folder when no host has (Host, kind 0) and makes the library object and the
    /// model; an empty host (reported there) leaves a simulator that never starts.
    explicit PriskHairSimulator(std::wstring_view folder);
    ~PriskHairSimulator() override;

    Settings settings;
    /// From the host's space to the library's world space.
    Geometry::Matrix<3, 4, float> coordinateSystemTransform = Geometry::Matrix<3, 4, float>::Identity();

    /// Hands the engine its parameters and, with a hair, makes the hair geometry (its strands that the pattern
    /// admits) and the geometries of the base mesh (with collideWithSurface) and the collision meshes; then
    /// prepares the model at time. Nothing happens without a model or an engine. A failed prepare is logged as a
    /// Warning (the library's text, else "Prisk simulation has failed to initialize") and later steps do nothing
    /// until a Start succeeds.
    void Start(double time);
    /// Removes every geometry from the model and forgets them; the settings and parameters stay.
    void Cleanup();
    /// A hair geometry was made by Start or LoadState and not cleaned up.
    bool IsStarted() const { return started_; }
    /// The last Start failed to prepare the model.
    bool HasFailed() const { return failed_; }

    /// From one time to the next (seconds): refreshes the moving meshes and the strands' roots, adds the force
    /// fields to the velocities, steps the model, records the step while simulating, and writes the simulated
    /// points into the hair (strands whose point count changed since Start are left alone). Parameters, gravity
    /// and density changed since the last step reach the engine first. Does nothing unless started and not failed.
    void Step(double from, double to);
    /// Adds each force field's force (asked for a step of stepSeconds at time) to the velocity of every particle of
    /// the hair geometry, the fields seeing the velocities before this call's additions. Fields are asked in the
    /// host's space. Failures are reported and leave the velocities as they were.
    void ApplyForces(double time, double stepSeconds);
    /// Writes the recorded hair geometry at time into the hair; nothing without a model or hair geometry.
    void Playback(double time);

    /// Engine parameters by index; they reach the engine at the next Start or Step.
    void SetFloatParameter(int index, float value);
    void SetIntParameter(int index, int value);

    /// Starts (true) or stops recording; switching it on drops an earlier recording.
    void SetIsSimulated(bool isSimulated) override;
    void ClearRecordedData();
    /// A hair geometry with a recording.
    bool HasRecordedData() const override;
    /// Recording.
    bool IsSimulating() const override { return GetIsSimulated(); }
    /// Reads a saved hair geometry into a new hair geometry; false without a model or when the chunks are not a
    /// saved geometry, and the model is then cleaned up (Cleanup).
    bool LoadState(IChunkInputStream& stream) override;
    /// Saves the hair geometry with its recording; false without one, or when it cannot be written.
    bool SaveState(IChunkOutputStream& stream) const override;

    /// A polygon-mesh geometry of the mesh in the model (null for a null mesh or without a model).
    Prisk::IWorldGeometry*
    CreateMeshWorldGeometry(const std::shared_ptr<::Zantiv::Hirsuvel::AnimatedPolygonMesh>& mesh);
    /// Copies a moving mesh and its transform into its geometry again; still meshes are left alone.
    void UpdateMeshWorldGeometry(const std::shared_ptr<::Zantiv::Hirsuvel::AnimatedPolygonMesh>& mesh,
                                 Prisk::IWorldGeometry* geometry);
    /// Adds an empty hair geometry to the model and marks the simulator started.
    void CreateHairGeometry();

    Prisk::IWorldGeometry* GetHairGeometry() const { return hairGeometry_; }
    Prisk::IWorldGeometry* GetBaseMeshGeometry() const { return baseMeshGeometry_; }
    const std::vector<Prisk::IWorldGeometry*>& GetCollisionGeometries() const { return collisionGeometries_; }

private:
    IHair__deprecated* GetOlderHair() const;
    Geometry::Matrix<3, 4, float> GetHairToWorld() const;
    /// Sets the parameters not handed over yet; all of them when all is set.
    void HandOverParameters(bool all);
    void BuildGeometries();
    void SetHairMaps();
    void SetGroupMap();
    void PrepareModel(double time);
    /// Puts the current first two points of every admitted strand into the hair geometry's strips.
    void RefreshRoots(Geometry::PolylineMesh& mesh);
    void UpdateMeshes();
    void WriteBack(const Geometry::PolylineMesh& mesh);

    bool started_ = false;
    bool failed_ = false;
    Prisk::IWorldGeometry* hairGeometry_ = nullptr;
    Prisk::IWorldGeometry* baseMeshGeometry_ = nullptr;
    std::unordered_map<int, float> floatParameters_;
    std::unordered_map<int, int> intParameters_;
    std::unordered_set<int> changedFloatParameters_;
    std::unordered_set<int> changedIntParameters_;
    /// The density last set on the hair geometry.
    float handedDensity_ = 1.0f;
    std::vector<Prisk::IWorldGeometry*> collisionGeometries_;
};

} // namespace Zantiv::Plugins::Hirsuvel
