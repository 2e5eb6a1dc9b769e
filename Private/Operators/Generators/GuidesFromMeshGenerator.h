// GuidesFromMeshGenerator: the "GuidesFromMesh" operator, which grows the guides of a groom from its distribution
// mesh: one straight guide per root, all with the same number of points, standing along the surface frame at the
// root, each shortened by a random factor drawn at its strand id (so a guide keeps its length when others come and
// go). A distribution map and a vertex-colour set thin the roots.
#pragma once

#include "Private/Maps/MeshValueSource.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Operators/Generators/RootGenerator.h"

#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

/// The host node keeps one generator with its guides object, sets the root settings, calls GenRoots when the
/// roots must be made again and UpdateState to (re)build the strands. One caller at a time. The strand settings
/// (length, length randomness, point count) are the definition's parameters, set through SetFloat and SetInt with
/// the Parameter_ indices; the distribution map and channel are inputs given through setters; the roots follow
/// the root generator's settings, which every generator growing from a surface shares.
class GuidesFromMeshGenerator : public RootGenerator
{
public:
    static constexpr Core::OperatorType OperatorId = 6;

    /// Indices of the definition's parameters (the host copies them into the members).
    enum ParameterIndex : int
    {
        Parameter_Distribution = 0,
        Parameter_Count = 1,
        Parameter_Length = 2,
        Parameter_LengthRandomness = 3,
        Parameter_PointCount = 4,
        Parameter_RandomSeed = 5,
        Parameter_TopologyBasedOrientation = 6,
        Parameter_DetachRoots = 7,
        Parameter_DetachedRootPositions = 8,
        Parameter_DetachedRootDirections = 9,
        Parameter_RememberRoots = 10,
    };

    /// The guides are not owned and must outlive the generator. A null pointer is reported ("guides_ != nullptr")
    /// and raised as std::invalid_argument "guides".
    explicit GuidesFromMeshGenerator(IHair* guides);
    ~GuidesFromMeshGenerator() override;

    /// The process-wide definition of "GuidesFromMesh" (operator id 6), built on first use.
    static const Core::OperatorDefinition& GetDefinition();

    /// Value 1, times the map at the root and the mean of the colour set there; accepts when threshold <= value.
    bool GetDistributionValue(const Vector3& textureCoordinate, const MeshSurfacePosition& position, float& value,
                              float threshold) const override;

protected:
    StrandMapSampler* GetDistributionMapSampler() override { return &distributionMapSampler_; }

public:
    /// Replaces the guides' strands by one per root with its surface position and id, and their texture channels
    /// by the mesh's. Returns true leaving the guides as they were without a mesh, for a mesh without polygons or
    /// vertices, and (after the Error "Mesh doesn't have UV coordinates.\n Please switch to a non-UV dependent
    /// method and try again") for a grid or UV-random method on a mesh without the texture channel. Returns false,
    /// the guides left without strands, when a random method fails.
    bool GenRoots() override;

    /// Rebuilds the strands on the current roots: "pointCount" points along +Z of the strand frame, lengthened to
    /// "length" times the strand's random factor (one less "lengthRandomness" times a draw at the strand's id), and
    /// stands them on the mesh. A point count of 1 gives one point at the root, below 1 no points. Reports "guides !=
    /// nullptr" and returns false without guides; false too when a range of strands threw (reported; the other strands
    /// are built).
    bool UpdateState();

    /// Why the guides the settings ask for are more than a hair holds or than the memory the process can get,
    /// starting with the parameter: "count: the value ..." when the roots alone would not fit at two points each
    /// ("distribution" for the vertex and face-centre methods, whose roots the mesh gives), else "pointCount: the
    /// value ...". With rootsToMake the roots count as GenRoots could make them (GetRootCountBound), else as the
    /// guides hold them. Empty when they fit.
    std::string FindExcessiveCount(bool rootsToMake) const;

    /// The map (not owned) whose value at a root, times the channel's, a root must reach; none by default.
    void SetDistributionMap(const StrandMapSampler& sampler) { distributionMapSampler_ = sampler; }
    /// A vertex-colour set of the mesh whose mean at a root multiplies the map's value; none by default.
    void SetDistributionChannel(const Plugins::MeshValueSource& channel) { distributionChannel_ = channel; }
    const Plugins::MeshValueSource& GetDistributionChannel() const { return distributionChannel_; }

    IHair* guides_ = nullptr;

private:
    static void ThrowNoUVs();

    StrandMapSampler distributionMapSampler_;
    Plugins::MeshValueSource distributionChannel_;
};

} // namespace Hirsuvel
} // namespace Zantiv
