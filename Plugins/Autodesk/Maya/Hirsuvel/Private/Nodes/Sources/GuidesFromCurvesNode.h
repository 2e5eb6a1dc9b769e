// GuidesFromCurvesNode: starts a groom stack from scene NURBS curves: every connected curve becomes one guide of a
// fixed number of points, in the space of the shape that ends the node's stack.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"
#include "Private/Hair/HairRecords.h"

#include <maya/MPxNode.h>

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesFromCurvesNode : public MayaPreEvaluationHelper<MPxNodeExtensions<MPxNode>>,
                             public IHairOperator,
                             public MayaParameterContainer,
                             public Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 11;
    static constexpr const char* TypeName = "GuidesFromCurvesNode";

    static const AttributeTable Attributes;
    static void* Create();
    /// Adds the attributes, their relations and the parameter map; the first failing step is reported and its
    /// status returned.
    static MStatus Initialize();

    void postConstructor() override;
    /// A changed curve input redraws the node's geometry.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    /// outputGuides only (kUnknownParameter otherwise), inside the compute frame: one guide per connected curve.
    /// kFailure, the output left dirty, when the stack's shape cannot be asked for.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    std::string GetOperatorName() const override { return "GuidesFromCurves"; }
    Core::IParameterContainer* GetParameterContainer() override { return this; }
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override;
    MDataBlock GetDataBlock() const override;

    /// The transform from world space into the space of the named shape's parent; the identity when no such shape
    /// exists (no stack shape yet) or its transform cannot be inverted.
    static ::Zantiv::Hirsuvel::StrandTransform GetWorldToShapeTransform(const MString& shapeName);

    static MObject InputStackAttribute, OutputStackAttribute, InputCurveAttribute, PointCountAttribute,
        OutputGuidesAttribute;

private:
    MStatus ComputeGuides(MDataBlock& block);

    StackNodeDeletedCallback stackNodeDeletedCallback_;
    static std::map<std::int32_t, MObject> parameterAttributes_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
