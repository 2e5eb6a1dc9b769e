// GuideDataGenerator: the operator "GenerateStrandData" (id 27). It computes values for the strands of a hair by
// one of eleven methods (a constant, random numbers, an index, strand length, curviness, distance to an object,
// an inside-object test, object- or world-space positions, a user expression, a texture map), remaps them from a
// source range into a target range, and writes them into a data channel, the strand groups, the strand ids, the
// widths, a texture-coordinate channel or the per-strand rotation angles. Generated values can be frozen in the
// operator's parameters and re-applied by strand id on later evaluations.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Core/ParameterContainer.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Hair/IHair.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/PolygonMeshInsideTester.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// Operator id of "GenerateStrandData".
inline constexpr Core::OperatorType OperatorType_GenerateStrandData = 27;

// Per-strand or per-vertex data channels; -1 in a channel reference means "no channel".
enum StrandChannelType : std::int32_t
{
    StrandChannelType_None = -1,
    StrandChannelType_PerStrand = 0,
    StrandChannelType_PerVertex = 1,
};

// A parameter container over GetDefinition(). The host node copies its attributes into the parameters, sets the
// target channel, the world-space meshes and the texture map, and calls DoEvaluate once per evaluation. One thread
// uses a generator at a time; DoEvaluate runs its loops in parallel itself.
class GuideDataGenerator : public Core::ParameterContainer
{
public:
    // Parameter indices.
    enum Parameter : int
    {
        Parameter_StrandGroup = 0,
        Parameter_RandomSeed = 1,
        Parameter_GenerationMethod = 2,
        Parameter_NewChannelName = 3,
        Parameter_UseTargetValueRange = 4,
        Parameter_MinimumTargetValue = 5,
        Parameter_MaximumTargetValue = 6,
        Parameter_UseSourceValueRange = 7,
        Parameter_MinimumSourceValue = 8,
        Parameter_MaximumSourceValue = 9,
        Parameter_NewChannelType = 10,
        Parameter_PreviousValueMultiplier = 11,
        Parameter_CurrentValueMultiplier = 12,
        Parameter_StrandGroupPattern = 13,
        Parameter_IsStoringValues = 14,
        Parameter_StoredValues = 15,
        Parameter_SampleValueCount = 16,
        Parameter_SeExprValue = 17,
        Parameter_TargetData = 18,
        Parameter_StoredValueStrandIds = 19,
        Parameter_StoredValueFirstVertexIndices = 20,
        Parameter_TargetChannelIndex = 21,
    };

    // Values of "generationMethod".
    enum GenerationMethod : int
    {
        GenerationMethod_Constant = 0,
        GenerationMethod_Random = 1,
        GenerationMethod_Index = 2,
        GenerationMethod_StrandLength = 3,
        GenerationMethod_StrandCurviness = 4,
        GenerationMethod_StrandDistanceToObject = 5,
        GenerationMethod_IsInsideObject = 6,
        GenerationMethod_WorldSpacePosition = 7,
        GenerationMethod_ObjectSpacePosition = 8,
        GenerationMethod_SeExpr = 9,
        GenerationMethod_TextureMap = 10,
    };

    // Values of "targetData".
    enum TargetDataType : int
    {
        TargetDataType_ExistingStrandDataChannel = 0,
        TargetDataType_NewStrandDataChannel = 1,
        TargetDataType_StrandGroups = 2,
        TargetDataType_StrandIds = 3,
        TargetDataType_Widths = 4,
        TargetDataType_TextureCoordinates = 5,
        TargetDataType_StrandRotations = 6,
    };

    // The destination channel: its StrandChannelType and index.
    struct TargetChannel
    {
        std::int32_t type = StrandChannelType_None;
        std::int32_t index = 0;
    };

    // An object mesh, its transform (mesh coordinates to the hair's object space) and the inverse of that transform
    // (filled by GenerateSamples for IsInsideObject).
    struct WorldSpacePolygonMesh
    {
        Geometry::PolygonMesh mesh;
        StrandTransform transform;
        StrandTransform inverseTransform;
    };

    // Every parameter at its default; no target channel, no meshes, no map.
    GuideDataGenerator();
    ~GuideDataGenerator() override;
    GuideDataGenerator(const GuideDataGenerator&) = delete;
    GuideDataGenerator& operator=(const GuideDataGenerator&) = delete;

    // The definition "GenerateStrandData" (id 27) with its 22 parameters.
    static const Core::OperatorDefinition& GetDefinition();

    // Generates and writes the data (see the file comment). Nothing happens for a hair without strands.
    // storedValuesChanged becomes true when the frozen parameters (15, 19, 20) were rewritten or emptied, else
    // false (it keeps the caller's value when nothing ran); objectToWorld serves WorldSpacePosition and time is the
    // expression's "frame". True when the data were written (or there are no strands); fails:
    //  - "targetData" above 6: reported, throws std::logic_error "Assert failed".
    //  - "sampleValueCount" below 1 for a channel target: logged as an error, false, the hair is unchanged.
    //  - the existing target channels missing from the hair: reported, false, the hair is unchanged.
    //  - a stored strand id the hair no longer has: false, nothing is written.
    //  - a channel target of a type other than 0 or 1: reported, throws std::logic_error "Assert failed".
    //  - a strand whose sampling throws: logged as an error, false, no value is written or frozen.
    //  - a strand whose writing throws: logged as an error, false; the other strands are written.
    //  - an invalid expression: logged as a warning with KSeExpr's message, every value is 1.
    bool DoEvaluate(IHair& hair, bool& storedValuesChanged, const StrandTransform& objectToWorld, float time);

    // Fills values (and, for per-vertex data from a strand list, firstVertexIndices: the running point offset of
    // each listed strand's block) by the current method for the listed strands (empty: every strand), with
    // samplesPerElement values per strand or per vertex. Rebuilds the inside testers for IsInsideObject. A
    // samplesPerElement below 1 gives empty arrays. Never throws for bad user input; strands that cannot be read
    // give zeros. False when a range of strands threw while sampled (reported; its samples are not all taken).
    bool GenerateSamples(const IHair& hair, Span<const int> strandIndices, std::vector<float>& values,
                         std::vector<int>& firstVertexIndices, int samplesPerElement,
                         const StrandTransform& objectToWorld, float time);

    // The data type of the destination: for the channel targets PerVertex when the target channel's type is not
    // 0; for Widths PerVertex; for the other targets PerVertex when "newChannelType" is not 0. A "targetData"
    // above 6 is reported and throws std::logic_error "Assert failed".
    IHair::StrandDataType GetTargetDataType() const;

    // Inputs that are not parameters -------------------------------------------------------------------------------

    // The axis (0 X, 1 Y, 2 Z) along which IsInsideObject casts its rays.
    int insideTestAxis_ = 1;
    // The destination channel; set by the host for ExistingStrandDataChannel, rewritten for NewStrandDataChannel.
    TargetChannel targetChannel_;

    // The object meshes of StrandDistanceToObject and IsInsideObject (not owned; they must outlive DoEvaluate).
    void SetWorldSpaceMeshes(WorldSpacePolygonMesh* meshes, int count);
    // The map of TextureMap and of the expression's "texture".
    StrandMapSampler& GetTextureMapSampler() { return textureMapSampler_; }

private:
    // The samples of one evaluation: values, the first value of each listed strand's block (per-vertex samples of
    // a strand list) and the listed strands' ids (indices when the hair had no ids).
    struct Samples
    {
        std::vector<float> values;
        std::vector<int> firstVertexIndices;
        std::vector<unsigned> ids;
    };
    struct WriteContext;

    // DoEvaluate's phases, in order.
    // "targetData", ExistingStrandDataChannel without a target channel taken as NewStrandDataChannel.
    std::int32_t ChooseTarget() const;
    // Readies the destination (new channels, flags, the texture channel) and gives the values per element; false
    // (reported) when it cannot receive data.
    bool PrepareDestination(IHair& hair, std::int32_t target, int& spp);
    bool CheckTargetChannels(const IHair& hair, int sampleValueCount) const;
    void AddTargetChannels(IHair& hair, int spp);
    std::vector<int> FindApplicableStrands(IHair& hair) const;
    // The frozen samples, or new ones (frozen now, or the frozen ones emptied, as "isStoringValues" asks). False,
    // freezing nothing, when sampling failed.
    bool TakeSamples(IHair& hair, const std::vector<int>& applicable, bool addressById, int spp,
                     const StrandTransform& objectToWorld, float time, Samples& samples, bool& storedValuesChanged);
    void ReadWriteSettings(std::int32_t target, int spp, WriteContext& context) const;
    static void MeasureSampleRange(const std::vector<float>& values, WriteContext& context);
    // False when an id is not the hair's.
    static bool FindStrandIndices(const IHair& hair, const std::vector<unsigned>& ids, bool addressById,
                                  std::vector<int>& strandIndices);
    // False when a range of strands threw (the other ranges are written).
    bool WriteSamples(IHair& hair, const WriteContext& context);
    // Writes the samples of the strands of one range of the id list into the hair, strand by strand.
    void WriteStrands(IHair& hair, const WriteContext& context, int first, int last) const;
    struct StrandBuffers
    {
        std::vector<float> scratch;
        std::vector<Vector3> coordinates;
    };
    void WriteStrand(IHair& hair, const WriteContext& context, int p, StrandBuffers& buffers) const;
    static bool FindVertexSamples(const WriteContext& context, int p, int u, int fv, int& start, int& sampleCount);
    void ReadStrandBuffers(const IHair& hair, const WriteContext& context, int u, int fv, StrandBuffers& buffers) const;
    static float TargetValue(const WriteContext& context, int p, int start, int k, int i);
    void WriteValue(IHair& hair, const WriteContext& context, int m, int u, int k, int i, float v,
                    StrandBuffers& buffers) const;
    void StoreStrandBuffers(IHair& hair, const WriteContext& context, int m, int u, int fv,
                            const StrandBuffers& buffers) const;
    // GenerateSamples' methods that read more than the strand list.
    void PrepareInsideTesters();
    bool SampleStrandGeometry(const IHair& hair, Span<const int> strandIndices,
                              const std::vector<int>& firstVertexIndices, std::vector<float>& values,
                              int samplesPerElement, bool perStrand, int method,
                              const StrandTransform& objectToWorld) const;
    void SampleTextureMap(const IHair& hair, Span<const int> strandIndices, std::vector<float>& values,
                          int samplesPerElement, bool perStrand);
    void SampleStrands(const IHair& hair, Span<const int> strandIndices, const std::vector<int>& blockStarts,
                       std::vector<float>& values, int samplesPerElement, bool perStrand, int method,
                       const StrandTransform& objectToWorld, int first, int last) const;
    void EvaluateExpression(const IHair& hair, Span<const int> strandIndices, std::vector<float>& values,
                            int samplesPerElement, bool perStrand, float time);

    WorldSpacePolygonMesh* worldSpaceMeshes_ = nullptr;
    int worldSpaceMeshCount_ = 0;
    std::vector<Geometry::PolygonMeshInsideTester> insideTesters_;
    StrandMapSampler textureMapSampler_;
};

} // namespace Hirsuvel
} // namespace Zantiv
