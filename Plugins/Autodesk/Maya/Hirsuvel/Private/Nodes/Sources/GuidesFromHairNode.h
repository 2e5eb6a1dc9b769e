// GuidesFromHairNode: the stack node that turns the hair on its input into guides one to one, so that a stack can
// go on with guides made from dense hair produced elsewhere. It has no parameters of its own.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include <maya/MPxNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesFromHairNode : public MPxNode,
                           public IHairOperator,
                           public MayaParameterContainer,
                           public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 41;
    static constexpr const char* TypeName = "GuidesFromHairNode";

    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject InputHairAttribute;
    static MObject OutputGuidesAttribute;

    static const AttributeTable Attributes;
    static void* Create();
    /// Adds the stack links, inputHair and outputGuides. The first failed step is reported with its expression
    /// and Maya's error and its status returned.
    static MStatus Initialize();

    void postConstructor() override;
    /// outputGuides only (kUnknownParameter otherwise): a new guides data holding a copy of the input hair, one
    /// guide per strand. Without hair on the input the output keeps its value. A failed data-block access is
    /// reported and gives kFailure.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    std::string GetOperatorName() const override;

    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override;
    MDataBlock GetDataBlock() const override;

    Core::IParameterContainer* GetParameterContainer() override { return this; }

private:
    MStatus ComputeOutputGuides(const MPlug& plug, MDataBlock& block);

    StackNodeDeletedCallback callback_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
