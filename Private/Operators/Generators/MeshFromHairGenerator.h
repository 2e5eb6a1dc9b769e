// Mesh from strands: turns the strands of a hair into one polygon mesh, as tubes or ribbons of quads that follow
// each strand with a cross-section scaled by the strand's width, or as copies of user proxy meshes bent along the
// strands; with texture coordinates in six mapping modes (optionally packed into an atlas), normals along the
// strands, material ids and, for guide meshes, a selection of the root vertices. The viewport uses the same
// vertices to draw hair as flat ribbons.
#pragma once

#include "Core/OperatorDefinition.h"
#include "NativeTools/Random.h"
#include "Private/Hair/HairRecords.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/RandomRealArray.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IHairRenderingPropertiesContainer;
class IPolygonMeshSA;
class StrandChannelAccessor;

/// Settings are plain members set before Prepare and generation; one caller at a time. The vertex and face passes
/// run as parallel loops over strand ranges (when parallel is set and the process-wide switch allows), each range
/// writing only its strands' vertices and polygons, with the same result as serially.
class MeshFromHairGenerator
{
public:
    static constexpr Core::OperatorType OperatorId = 11;

    enum MeshType : int
    {
        Cylindrical = 0,
        Ribbon = 1,
        ProxyMesh = 2,
    };

    enum ConformToSurfaceType : int
    {
        IgnoreSurface = 0,
        SurfaceNormal = 1,
    };

    /// One output texture channel. Mapping types: 0 per mesh vertex, 1 per hair vertex, 2 two per strand, 3 one
    /// per strand, 4 strand length and surface position (guide meshes), 5 a hair channel as it is.
    struct TextureChannelSettings
    {
        int mappingType = 0;
        /// The hair texture channel whose per-strand (root) coordinates seed the channel.
        int baseChannel = 0;
        float coordinateStretch = 0.0f;
        bool perStrandMapping = false;
        bool createTextureAtlas = false;
        bool oneTextureIslandPerStrandGroup = false;
    };

    using StrandIdSet = std::unordered_set<unsigned>;

    MeshFromHairGenerator();
    ~MeshFromHairGenerator();

    /// "MeshFromStrands", id 11: "meshType", "strandGroup", "randomSeed", "strandGroupPattern",
    /// "conformToSurface".
    static const Core::OperatorDefinition& GetDefinition();

    /// The hair (not owned; generation switches its storage to object space) and the render settings (optional,
    /// not owned).
    void SetInput(IHair* hair, const IHairRenderingPropertiesContainer* renderSettings);

    /// Stores the mapping types, one per output channel (the channel list follows their count). A value above 5
    /// is replaced by 0 with the warning "Mapping channel {} did not have a valid value ({}). Changing it to
    /// per-vertex."
    void MapChannelTypes(const std::vector<int>& types);
    /// Sets the number of output texture channels (new ones have default settings).
    void SetTextureChannelCount(int count) { textureChannels.resize(std::size_t(count < 0 ? 0 : count)); }

    void SetMeshType(MeshType type) { meshType_ = type; }
    MeshType GetMeshType() const { return meshType_; }
    void SetConformToSurface(ConformToSurfaceType type) { conformToSurface_ = type; }
    ConformToSurfaceType GetConformToSurface() const { return conformToSurface_; }
    void SetIsUniformScale(bool on) { isUniformScale = on; }
    bool GetIsUniformScale() const { return isUniformScale; }

    /// h cross-section segments (at least 1): a ring has h + 1 vertices; a closed ring has h + 1 quad columns, an
    /// open one h. Drops the cross-section built by an earlier Prepare.
    void SetCrossSection(int segments, bool closed);
    int GetVerticesPerRing() const { return crossSectionSegments_ + 1; }
    const std::vector<Vector3>& GetCrossSection() const { return crossSection_; }

    /// Builds the working state: the random array, the cached root texture coordinates (handed to the shader
    /// scatter map), the channel settings (one channel of mapping type 4 for a guide mesh) and, when empty, the
    /// cross-section. False, preparing nothing, without a hair or with a random seed of 0.
    bool Prepare();

    /// Builds the tube or ribbon mesh of the meshed strands into mesh (overwritten). distributionMesh may be
    /// null; viewPoint (may be null) turns ribbons towards it; strandIds (may be null) excludes strands, and when
    /// it is null with ignoreHiddenStrands the hair's hidden strands are excluded. Writes nothing when the hair
    /// has no strands or vertices or no polygon results (true then). False when a range of strands threw while
    /// built (reported; the other strands are built), true otherwise.
    bool GenerateStrandMeshes(IPolygonMeshSA& mesh, const IPolygonMeshSA* distributionMesh, const Vector3* viewPoint,
                              const StrandIdSet* strandIds);

    /// The same vertices into vertexBuffer (sized to the mesh vertex count) and the coordinates of output texture
    /// channel 0 into textureBuffer; no faces, normals or material ids. False when a range of strands threw (as
    /// GenerateStrandMeshes).
    bool GenerateBuffers(std::vector<Vector3>& vertexBuffer, std::vector<Vector3>& textureBuffer,
                         const IPolygonMeshSA* distributionMesh, const Vector3* viewPoint,
                         const StrandIdSet* strandIds);

    /// Places a copy of a proxy mesh on every meshed strand of the hair into output (overwritten); see the source
    /// file for the placement. Nothing without proxy meshes.
    void GenerateProxyMesh(IHair& hair, IPolygonMeshSA& output, const IPolygonMeshSA* distributionMesh,
                           const StrandIdSet* strandIds);

    /// The per-face material ids collected when they do not go to the mesh.
    const std::vector<std::uint16_t>& GetMaterialIds() const { return materialIds_; }
    /// The placement of every proxy output vertex (from the last GenerateProxyMesh).
    const std::vector<StrandTransform>& GetProxyPlacements() const { return proxyPlacements_; }
    int GetMeshVertexCount() const { return meshVertexCount_; }
    int GetPolygonCount() const { return polygonCount_; }

    // Settings ----------------------------------------------------------------------------------------------------
    bool parallel = true;
    bool materialIdsToMesh = true;
    std::string strandGroupPattern;
    std::vector<TextureChannelSettings> textureChannels{TextureChannelSettings()};
    bool isGuideMesh = false;
    bool useTangentsForNormals = false;
    bool ignoreHiddenStrands = false;
    /// At least 1.
    int materialCount = 1;
    bool randomMaterialIds = false;
    StrandMapSampler shaderScatterMap;
    StrandChannelSelector materialIdScatterChannel;
    bool useStrandGroupsForMaterialIds = false;
    /// The ribbon's cross-section profile (not owned; null for none).
    const IFunction<float, float>* crossSectionCurve = nullptr;
    /// Proxy meshes (not owned).
    std::vector<const IPolygonMeshSA*> proxyMeshes;
    StrandChannelSelector proxyScatterChannel;
    bool inheritRotation = false;
    bool inheritShape = false;
    bool inheritWidth = false;
    bool isUniformScale = false;
    int randomSeed = 1;

private:
    // Where every strand goes in the output: its place among the meshed strands, its first mesh vertex, its first
    // face and its first vertex among the meshed hair vertices.
    struct Layout
    {
        std::vector<int> pointCounts;
        std::vector<int> firstVertices;
        std::vector<std::uint8_t> meshed;
        std::vector<int> ordinals;
        std::vector<int> firstMeshVertices;
        std::vector<int> firstFaces;
        std::vector<int> packedVertices;
    };

    using VertexWriter = std::function<void(int firstVertex, int count, const Vector3* points)>;

    struct RingPass;       // GenerateVertices over a range of strands
    struct CoordinatePass; // one channel of ComputeTextureCoordinates
    struct ProxyPass;      // one GenerateProxyMesh run

    const StrandIdSet* ResolveIdSet(const StrandIdSet* given, StrandIdSet& hidden) const;
    bool ComputeLayout(const StrandIdSet* ids);
    // These two are false (complete false) when a range of strands threw in the parallel loop (reported).
    bool GenerateVertices(const VertexWriter& writer, const IPolygonMeshSA* distributionMesh, const Vector3* viewPoint);
    std::vector<std::vector<Vector3>> ComputeTextureCoordinates(int onlyChannel, bool& complete);
    void GenerateFaces(IPolygonMeshSA& mesh, const StrandChannelAccessor* materialChannel, int first, int last);
    void SetTangentNormals(IPolygonMeshSA& mesh) const;
    std::uint16_t ComputeMaterialId(int strand, const StrandChannelAccessor* materialChannel, const RandomSeed& seed,
                                    bool& ruleApplied) const;
    const std::vector<Vector3>* RootCoordinates(int channel);
    int StrandGroup(int strand) const;

    IHair* hair_ = nullptr;
    const IHairRenderingPropertiesContainer* renderSettings_ = nullptr;
    MeshType meshType_ = Ribbon;
    ConformToSurfaceType conformToSurface_ = IgnoreSurface;
    bool closedCrossSection_ = false;
    int crossSectionSegments_ = 1;
    std::vector<Vector3> crossSection_;
    RandomRealArray randomNumbers_;
    std::unordered_map<int, std::shared_ptr<std::vector<Vector3>>> rootCoordinates_;
    Layout layout_;
    std::vector<int> strandGroups_;
    std::vector<float> halfWidths_;
    std::vector<std::uint16_t> materialIds_;
    std::vector<StrandTransform> proxyPlacements_;
    int meshVertexCount_ = 0;
    int meshedHairVertexCount_ = 0;
    int polygonCount_ = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
