// The adopt-external-guides node: its attributes, the binding kept across evaluations and the apply step.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/AdoptExternalGuidesNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "Geometry/Native/Matrix.h"
#include "NativeTools/Log.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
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

void* AdoptExternalGuidesNode::Create()
{
    return new AdoptExternalGuidesNode();
}

MStatus AdoptExternalGuidesNode::Initialize()
{
    using A = AdoptExternalGuidesNode;
    using Type = MFnNumericData::Type;
    MFnGenericAttribute generic;
    MFnMessageAttribute message;
    MFnNumericAttribute fn;
    MStatus status = StrandsPorts::Initialize(Ports, generic, message, false);
    if (!status)
    {
        return status;
    }
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    status = RunSetUpSteps({
        numeric(StrandGroupAttributeRow(StrandGroupAttribute, true, 10.0)),
        []
        {
            return AddStringAttribute(A::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        numeric(
            {&AmountAttribute, "amount", "a", Type::kFloat, 1.0, "addAttribute( AmountAttribute )", true, 0.0, 1.0}),
        []
        {
            return AddHairInputAttribute(A::ReferenceObjectAttribute, "referenceObject", "ro", true,
                                         "addAttribute( ReferenceObjectAttribute )");
        },
        []
        {
            return AddHairInputAttribute(A::ControlObjectAttribute, "controlObject", "co", false,
                                         "addAttribute( ControlObjectAttribute )");
        },
        numeric({&ControlPointAttribute, "controlPoint", "cp", Type::kFloat, 0.0,
                 "addAttribute( ControlPointAttribute )", false, 0.0, 1.0}),
        numeric({&MatchControlStrandsByDistanceAttribute, "matchControlStrandsByDistance", "mcsd", Type::kBoolean, 0.0,
                 "addAttribute( MatchControlStrandsByDistanceAttribute )", false}),
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute :
         {&StrandGroupAttribute, &StrandGroupPatternAttribute, &AmountAttribute, &ReferenceObjectAttribute,
          &ControlObjectAttribute, &ControlPointAttribute, &MatchControlStrandsByDistanceAttribute})
    {
        status = StrandsPorts::SetAffectsOutput(Ports, *attribute);
        if (!status)
        {
            return status;
        }
    }
    std::map<std::int32_t, MObject> parameters = {
        {AdoptExternalGuides::Parameter_StrandGroup, StrandGroupAttribute},
        {AdoptExternalGuides::Parameter_Amount, AmountAttribute},
        {AdoptExternalGuides::Parameter_ControlPoint, ControlPointAttribute},
        {AdoptExternalGuides::Parameter_MatchControlStrandsByDistance, MatchControlStrandsByDistanceAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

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

const std::map<std::string, int>& AdoptExternalGuidesNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(AdoptExternalGuides::GetDefinition());
    return names;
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
