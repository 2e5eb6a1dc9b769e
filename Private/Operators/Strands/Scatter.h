// The scatter operator: replaces strands of an input hair by copies of reference hairs (or of tufts of them),
// chosen per strand at random, by a data channel or by a texture map, and placed on the input strand: as they are,
// bent along the input strand, or split into tufts whose root strands take the input strand's shape. Input strands
// that receive nothing are carried over unchanged. The output hair is rebuilt from nothing.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;
class ScatterData;
class StrandPoints;

/// Parameters by index (see Parameter). Built fresh for every evaluation; one caller at a time.
///
/// Parameters that change nothing in the output: "useBaseStrandShape" (stored and copied only), and
/// "ignoredStrandsTextureCoordinates", "perVertexTextureCoordinates", "perStrandTextureCoordinates",
/// "separatePerStrandTextureCoordinates" and "separatePerVertexTextureCoordinates", which fill copy plans that the
/// output step does not read.
class Scatter : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 38;

    enum Parameter : int
    {
        RandomSeed = 0,
        StrandGroupPattern = 1,
        UseBaseStrandShape = 2,
        DistributionMethodParameter = 3,
        IgnoredStrandsChannels = 4,
        IgnoredStrandsTextureCoordinates = 5,
        PerVertexChannels = 6,
        PerVertexTextureCoordinates = 7,
        PerStrandChannels = 8,
        PerStrandTextureCoordinates = 9,
        SeparatePerStrandTextureCoordinates = 10,
        SeparatePerVertexTextureCoordinates = 11,
        TargetWidthMethodParameter = 12,
        TextureCoordinateGenerationMethodParameter = 13,
        TextureAtlasGenerationMethodParameter = 14,
        TextureAtlasScalingMethodParameter = 15,
        TextureAtlasMaxIslandCount = 16,
        UseInputStrandGroups = 17,
        OutputShapeMethodParameter = 18,
    };

    enum OutputShapeMethod : int
    {
        Reference = 0,
        Input = 1,
        AdoptInputShape = 2,
        EnvelopAverage = 3,
    };

    enum DistributionMethod : int
    {
        Random = 0,
        Channel = 1,
        Map = 2,
    };

    enum PerStrandMode : int
    {
        None = 0,
        Base = 1,
        Scattered = 2,
        Both = 3,
    };

    enum TextureCoordinateGenerationMethod : int
    {
        NoGeneration = 0,
        CopyReference = 1,
        CopyInput = 2,
        Atlas = 3,
    };

    enum TextureAtlasGenerationMethod : int
    {
        PerReferenceHair = 0,
        PerStrandGroup = 1,
        ChannelIslands = 2,
    };

    enum TextureAtlasScalingMethod : int
    {
        NoScaling = 0,
        ScaleByReference = 1,
        ScaleByInput = 2,
    };

    enum TargetWidthMethod : int
    {
        ReferenceWidth = 0,
        InputWidth = 1,
        Proportional = 2,
    };

    Scatter();
    ~Scatter() override;

    /// "Scatter", id 38.
    static const Core::OperatorDefinition& GetDefinition();

    /// The map (not owned) and the texture channel through which strands are located on it.
    void SetDistributionMap(const StrandMapMultiplier& map) { distributionMap_ = map; }
    void SetDistributionChannel(const StrandChannelSelector& selector) { distributionChannel_ = selector; }
    void SetTextureAtlasChannel(const StrandChannelSelector& selector) { textureAtlasChannel_ = selector; }

    /// Rebuilds the output from the input and the references (read only). True when the output was written; on
    /// false the output is left as it was: no references, a null reference (reported, Warning "Internal error: null
    /// reference object"), an input without strands (Warning "Empty reference object"), an unknown output shape
    /// method (Error "Unknown output shape method"), broken parent links (Errors "Internal error: ..."). Failed
    /// required reads raise std::logic_error; interpolation outside [0, 1] raises std::invalid_argument.
    bool Apply(const IHair& input, const std::vector<const IHair*>& references, IHair& output,
               const IPolygonMeshSA* mesh);

    /// For every input strand, the unit (0 .. maxCount - 1) that replaces it, or -1 when it is carried over.
    /// maxCount below 1 is reported and raised as std::logic_error "maxCount > 0".
    std::vector<int>& GetDistribution(const IHair& input, std::vector<int>& table, int maxCount,
                                      const IPolygonMeshSA* mesh);

private:
    struct PlacementPass;  // one run of the methods that place whole reference hairs
    struct SeparationPass; // one run of the method that splits references into tufts

    bool ApplyWithoutSeparation(ScatterData& data, const IHair& input, const std::vector<const IHair*>& references,
                                IHair& output, const IPolygonMeshSA* mesh, bool adopt, bool envelop);
    bool ApplyWithSeparation(ScatterData& data, const IHair& input, const std::vector<const IHair*>& references,
                             IHair& output, const IPolygonMeshSA* mesh);
    int IslandFromChannel(const IHair& input, int strand, const IPolygonMeshSA* mesh, bool limit) const;
    // With an atlas, records the scale and island of the strand at data's cursor, placed from reference
    // referenceIndex in place of input strand inputStrand; limitChannelIslands as IslandFromChannel's limit.
    void RecordAtlasIsland(ScatterData& data, const IHair& input, int inputStrand, int referenceIndex,
                           const Geometry::Vector2& scale, const IPolygonMeshSA* mesh, bool limitChannelIslands) const;

    StrandMapMultiplier distributionMap_;
    StrandChannelSelector distributionChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector textureAtlasChannel_{StrandChannelSelector::Type_None, 0};
};

/// The centre line of a reference hair's root strands and the transform that turns its general direction onto
/// the z axis: with envelop, the mean of every root strand's point k for each k (fewer than two mean points are
/// reported and raised as std::logic_error "accumulatedPoints.size() > 1"); without, the mean first and mean last
/// point. Strands that hang on other strands (with dependencies) are left out.
void GetBraidCentersAndTransform(const StrandPoints& strands, const std::vector<MeshSurfacePosition>& dependencies,
                                 bool hasDependencies, bool envelop, std::vector<Vector3>& centers,
                                 StrandTransform& transform);

} // namespace Hirsuvel
} // namespace Zantiv
