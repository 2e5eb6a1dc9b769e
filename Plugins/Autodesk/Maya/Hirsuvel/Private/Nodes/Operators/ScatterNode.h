// ScatterNode: the stack node that scatters the strands of reference hairs over the strands of the stack's hair.
// It works while the scene renders or while its viewport preview is on; otherwise the hair passes through. The
// scatter operator lives with the node: groom templates read and write its parameters.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"

#include "Private/Operators/Strands/Scatter.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ScatterNode : public OperatorNode<ScatterNode, StrandsOperatorNode, MayaParameterContainer>,
                    public MayaRenderRepresentable
{
public:
    static constexpr unsigned TypeNumber = 66;
    static constexpr const char* TypeName = "ScatterNode";
    static constexpr bool HasGuidesInput = true;

    ScatterNode();

    std::string GetOperatorName() const override { return "Scatter"; }
    /// True while rendering, else the value of "enableInViewport".
    bool IsComputeEnabled(MDataBlock& data) override;
    /// Scatters the references over the input. Without a reference connected the output stays the input's copy
    /// and kFailure is returned after an Error naming the node; whatever the operator reports, kSuccess otherwise.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The embedded operator: templates read the values it holds.
    Core::IParameterContainer* GetParameterContainer() override { return &scatter_; }
    /// Brings the attributes' values into the operator, so that a template saved before any evaluation holds them.
    void BeforeTemplateSave() override;
    /// Writes the values a template put into the operator to the attributes, which the next evaluation reads.
    void AfterTemplateLoad() override;

    static MObject ReferenceObjectAttribute;
    static MObject RandomSeedAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject UseBaseStrandShapeAttribute;
    static MObject DistributionChannelAttribute;
    static MObject DistributionMapAttribute;
    static MObject DistributionMethodAttribute;
    static MObject IgnoredStrandsChannelsAttribute;
    static MObject IgnoredStrandsTextureCoordinatesAttribute;
    static MObject PerVertexChannelsAttribute;
    static MObject PerVertexTextureCoordinatesAttribute;
    static MObject PerStrandChannelsAttribute;
    static MObject PerStrandTextureCoordinatesAttribute;
    static MObject SeparatePerStrandTextureCoordinatesAttribute;
    static MObject SeparatePerVertexTextureCoordinatesAttribute;
    static MObject TargetWidthMethodAttribute;
    static MObject TextureCoordinateGenerationMethodAttribute;
    static MObject TextureAtlasGenerationMethodAttribute;
    static MObject TextureAtlasScalingMethodAttribute;
    static MObject TextureAtlasChannelAttribute;
    static MObject TextureAtlasMaxIslandCountAttribute;
    static MObject UseInputStrandGroupsAttribute;
    static MObject OutputShapeMethodAttribute;
    static MObject EnableInViewportAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// The reference hairs in element order (null for an element without hair), listed as the children of the
    /// reference attribute's profile entry.
    std::vector<const ::Zantiv::Hirsuvel::IHair*> ReadReferences(MDataBlock& data);

    ::Zantiv::Hirsuvel::Scatter scatter_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
