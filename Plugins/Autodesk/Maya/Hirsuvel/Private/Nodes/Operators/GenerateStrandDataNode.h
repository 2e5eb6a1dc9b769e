// GenerateStrandDataNode: the stack node that writes generated values into the hair flowing through it: into data
// channels (existing or new), strand groups, strand ids, widths, texture coordinates or strand rotations. The core
// generator computes the values; the node hands it its attributes, the scene meshes of the distance and inside
// methods, the target channel, a texture map, the hair's world transform and the time. Values the generator freezes
// are mirrored into three hidden attributes, so that they are saved with the scene.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"

#include "Private/Operators/Strands/GuideDataGenerator.h"

#include <maya/MMatrix.h>

#include <map>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GenerateStrandDataNode
    : public OperatorNode<GenerateStrandDataNode, DirectionPlaneOperatorNode, MayaParameterContainer>
{
public:
    using GuideDataGenerator = ::Zantiv::Hirsuvel::GuideDataGenerator;

    static constexpr unsigned TypeNumber = 45;
    static constexpr const char* TypeName = "GenerateStrandDataNode";

    /// Remembers whether the node is made while a scene file is read; then the base's set-up.
    void postConstructor() override;
    /// A dirtied "sceneMeshes" drops the mesh cache; then the base's handling.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    std::string GetOperatorName() const override { return "GenerateGuideData"; }
    /// Generates the values into the output hair. The generator's refusals (missing target channels and the like)
    /// are reported by it and give kFailure, the output left as the input placed it; a value that cannot be read
    /// from the data block, or a target outside its enumeration, throws std::logic_error after a report.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The core generator, with the values of the last compute.
    const GuideDataGenerator& GetGenerator() const { return generator_; }
    /// The meshes the distance and inside methods last used.
    const std::vector<GuideDataGenerator::WorldSpacePolygonMesh>& GetMeshCache() const { return meshCache_; }
    /// Whether the cache holds the meshes of the current "sceneMeshes" (an empty list included).
    bool IsMeshCacheBuilt() const { return meshCacheBuilt_; }

    static MObject CurrentTimeAttribute;
    static MObject StrandGroupAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject RandomSeedAttribute;
    static MObject TargetChannelAttribute;
    static MObject CreateNewChannelAttribute;
    static MObject NewChannelNameAttribute;
    static MObject NewChannelTypeAttribute;
    static MObject GenerationMethodAttribute;
    static MObject TargetDataAttribute;
    static MObject UseSourceValueRangeAttribute;
    static MObject MinimumSourceValueAttribute;
    static MObject MaximumSourceValueAttribute;
    static MObject UseTargetValueRangeAttribute;
    static MObject MinimumTargetValueAttribute;
    static MObject MaximumTargetValueAttribute;
    static MObject SceneObjectsAttribute;
    static MObject SceneMeshesAttribute;
    static MObject PreviousValueMultiplierAttribute;
    static MObject CurrentValueMultiplierAttribute;
    static MObject IsStoringValuesAttribute;
    static MObject StoredValuesAttribute;
    static MObject SampleValueCountAttribute;
    static MObject SeExprStringAttribute;
    static MObject StoredValueStrandIdsAttribute;
    static MObject StoredValueFirstVertexIndicesAttribute;
    static MObject TextureMapAttribute;
    static MObject TargetChannelIndexAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// Converts the scene meshes for the distance and inside methods: when the cache is not built yet, or the hair
    /// has moved since it was. An empty mesh list counts as built, until "sceneMeshes" is dirtied.
    void UpdateMeshCache(MDataBlock& data, const MMatrix& hairToWorld);
    /// Writes the generator's frozen values into the three hidden attributes.
    void WriteStoredValues();

    std::vector<GuideDataGenerator::WorldSpacePolygonMesh> meshCache_;
    bool meshCacheBuilt_ = false;
    MMatrix meshCacheHairToWorld_;
    GuideDataGenerator generator_;
    bool readFromFile_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
