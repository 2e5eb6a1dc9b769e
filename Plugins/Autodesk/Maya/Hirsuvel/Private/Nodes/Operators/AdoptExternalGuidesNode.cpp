// The adopt-external-guides node: its attributes, the binding kept across evaluations and the apply step.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/AdoptExternalGuidesNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "Geometry/Native/Matrix.h"
#include "NativeTools/Log.h"

#include <maya/MFnNumericAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::AdoptExternalGuides;

MObject AdoptExternalGuidesNode::StrandGroupAttribute;
MObject AdoptExternalGuidesNode::StrandGroupPatternAttribute;
MObject AdoptExternalGuidesNode::AmountAttribute;
MObject AdoptExternalGuidesNode::ReferenceObjectAttribute;
MObject AdoptExternalGuidesNode::ControlObjectAttribute;
MObject AdoptExternalGuidesNode::ControlPointAttribute;
MObject AdoptExternalGuidesNode::MatchControlStrandsByDistanceAttribute;
StrandsOperatorNode::StrandsPorts AdoptExternalGuidesNode::Ports;
std::map<std::int32_t, MObject> AdoptExternalGuidesNode::ParameterMap;

namespace AdoptExternalGuidesNodeSetUp
{

/// The hair held by the attribute's input value, or null.
Hair* GetInputHair(MDataHandle& handle)
{
    auto* data = dynamic_cast<HairData*>(handle.asPluginData());
    return data != nullptr ? data->GetHairPointer().get() : nullptr;
}

} // namespace AdoptExternalGuidesNodeSetUp

const AttributeTable AdoptExternalGuidesNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(StrandGroupAttribute), AdoptExternalGuides::Parameter_StrandGroup, "sg")
            .Keyable()
            .Min(0.0)
            .SoftMax(10.0),
        StringRow(HV_HANDLE(StrandGroupPatternAttribute), "strandGroupPattern", "sgp"),
        ParameterRow(HV_HANDLE(AmountAttribute), AdoptExternalGuides::Parameter_Amount, "a").Keyable().Range(0.0, 1.0),
        HairInputRow(HV_HANDLE(ReferenceObjectAttribute), "referenceObject", "ro", true),
        HairInputRow(HV_HANDLE(ControlObjectAttribute), "controlObject", "co", false),
        ParameterRow(HV_HANDLE(ControlPointAttribute), AdoptExternalGuides::Parameter_ControlPoint, "cp")
            .Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(MatchControlStrandsByDistanceAttribute),
                     AdoptExternalGuides::Parameter_MatchControlStrandsByDistance, "mcsd"),
    },
    &AdoptExternalGuides::GetDefinition()};

void AdoptExternalGuidesNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const MObject attribute = plug.attribute();
    if (attribute == ReferenceObjectAttribute || attribute == Ports.inputStrands ||
        attribute == ControlPointAttribute || attribute == MatchControlStrandsByDistanceAttribute)
    {
        bindingValid_ = false;
    }
    StrandsOperatorNode::PreEvaluationDirtyPlug(plug);
}

bool AdoptExternalGuidesNode::Bind(Hair& hair, Hair& reference, Hair& control,
                                   const ::Zantiv::Hirsuvel::StrandTransform& relative)
{
    return operator_->CreateReferenceBindings(hair, reference, relative) &&
           operator_->MapVerticesToControl(reference, control);
}

MStatus AdoptExternalGuidesNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    using AdoptExternalGuidesNodeSetUp::GetInputHair;
    MDataHandle referenceHandle = GetDataBlockInputHandle(data, ReferenceObjectAttribute);
    MDataHandle controlHandle = GetDataBlockInputHandle(data, ControlObjectAttribute);
    Hair* reference = GetInputHair(referenceHandle);
    Hair* control = GetInputHair(controlHandle);
    if (reference == nullptr || control == nullptr)
    {
        ZANTIV_LOG_WARNING("{}: connect guides or hair to both referenceObject and controlObject; the guides pass "
                           "unchanged",
                           name().asChar());
        return MS::kFailure;
    }

    // The control's placement relative to the hair this node feeds.
    const auto controlToWorld = ToXform3(controlHandle.geometryTransformMatrix());
    MMatrix nodeToWorldMatrix;
    if (!GetNodeTransform(thisMObject(), nodeToWorldMatrix))
    {
        nodeToWorldMatrix = MMatrix();
    }
    ::Zantiv::Hirsuvel::StrandTransform worldToNode;
    Geometry::InvertTransform(worldToNode, ToXform3(nodeToWorldMatrix), true);
    const ::Zantiv::Hirsuvel::StrandTransform relative = worldToNode * controlToWorld;

    if (!operator_)
    {
        operator_ = std::make_unique<AdoptExternalGuides>();
    }
    Core::ParameterContainer::CopyParameters(*this, *operator_, AdoptExternalGuides::GetDefinition(), nullptr, nullptr);
    if (!bindingValid_)
    {
        bindingValid_ = Bind(output, *reference, *control, relative);
    }
    if (bindingValid_)
    {
        bindingValid_ = operator_->Apply(output, *control, output.GetDistributionMeshView(), relative);
        if (bindingValid_)
        {
            return MS::kSuccess;
        }
    }
    ZANTIV_LOG_WARNING("AdoptExternalGuides: Binding failed. Please make sure that control guides do not change "
                       "topology");
    return MS::kFailure;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
