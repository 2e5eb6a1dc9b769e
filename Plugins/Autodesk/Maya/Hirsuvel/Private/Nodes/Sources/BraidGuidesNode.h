// BraidGuidesNode: the node that starts a stack with guides shaped as a braid, a curl, a pigtail or a swirl. A
// preset picks the pattern (how many strands and how each winds); length, point count, frequency, scales, phase and
// two ramps along the strand shape the winding.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include "Private/Operators/Generators/Braider.h"

#include <maya/MPxNode.h>

#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class BraidGuidesNode : public MPxNode,
                        public IHairOperator,
                        public MayaParameterContainer,
                        public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 51;
    static constexpr const char* TypeName = "BraidGuidesNode";

    static void* Create();
    /// Creates the attributes and their dependencies; the first failed create, add, enum field or dependency is
    /// reported and returned.
    static MStatus Initialize();

    /// Arranges the stack repair on deletion; a new node (not read from a file) gets both ramps flat at 1.
    void postConstructor() override;
    /// Builds the braided guides on outputGuides; kUnknownParameter for other plugs. Each evaluation puts a new
    /// hair on the output, so a hair that downstream nodes still share is never changed. An invalid preset is
    /// reported and gives kFailure (the next evaluation tries it again).
    MStatus compute(const MPlug& plug, MDataBlock& data) override;

    std::string GetOperatorName() const override { return "BraidGuides"; }
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<BraidGuidesNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject PointCountAttribute;
    static MObject LengthAttribute;
    static MObject FrequencyAttribute;
    static MObject PresetIndexAttribute;
    static MObject ScaleAttribute;
    static MObject ScaleRampAttribute;
    static MObject VerticalScaleAttribute;
    static MObject PhaseAttribute;
    static MObject PhaseRampAttribute;
    static MObject OutputGuidesAttribute;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    MStatus ComputeGuides(MDataBlock& data);

    std::unique_ptr<::Zantiv::Hirsuvel::Braider> braider_;
    StackNodeDeletedCallback stackNodeDeleted_;
    int lastPreset_ = -1;
    // Ramps copied at each evaluation, so that the operator's threads read them without Maya.
    CachedRampAttributeFunction scaleCurve_;
    CachedRampAttributeFunction phaseCurve_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
