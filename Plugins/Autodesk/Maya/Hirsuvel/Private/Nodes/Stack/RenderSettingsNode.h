// RenderSettingsNode: the node that gives one strand group its render width: a radius, a curve along the strand,
// a map and a data channel. Render settings arrive on "inputRenderSettings", this node adds or replaces the entry
// of its own group pattern, and the result leaves on "outputRenderSettings" for the next render settings node, the
// mesh-from-strands node or the hair shape. It reads no hair.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Autodesk/Maya/RewirerCallback.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include <maya/MDataBlock.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>

#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Hirsuvel
{
class HairRenderingPropertiesContainer;
} // namespace Zantiv::Plugins::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class LockedPlug;

class RenderSettingsNode : public MPxNode,
                           public IHairOperator,
                           public RampParameterContainer,
                           public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 10;
    static constexpr const char* TypeName = "RenderSettingsNode";

    static void* Create();
    /// Creates the attributes; the first failed creation, add, checked flag or dependency is reported and returned.
    static MStatus Initialize();

    RenderSettingsNode();
    ~RenderSettingsNode() override;

    /// Binds the radius ramp (a falling default unless a scene file is being read) and registers the stack and
    /// render-settings repairs for the node's deletion.
    void postConstructor() override;
    /// Computes outputRenderSettings; kUnknownParameter for any other plug. A failed data-block access is reported
    /// and gives kFailure, as does output data that cannot be made.
    MStatus compute(const MPlug& plug, MDataBlock& data) override;

    std::string GetOperatorName() const override { return "RenderSettings"; }
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<RenderSettingsNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject InputRenderSettingsAttribute;
    static MObject StrandGroupIntegerAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject RadiusAttribute;
    static MObject RadiusRampAttribute;
    static MObject RadiusMultiplierAttribute;
    static MObject RadiusChannelAttribute;
    static MObject OutputRenderSettingsAttribute;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    MStatus ComputeOutput(MDataBlock& data);
    /// Adds or replaces this node's entry in the settings.
    void UpdateEntry(MDataBlock& data, Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer& settings);

    StackNodeDeletedCallback stackNodeDeletedCallback_;
    RewirerCallback renderSettingsRewirer_;
    /// The map plug and its lock; shared with every map handed out, so that a copy of the settings downstream can
    /// still sample after this node has recomputed or gone.
    std::shared_ptr<LockedPlug> radiusMultiplierPlug_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
