// The curves-from-strands node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/CurvesFromStrandsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Private/Hair/HairRecords.h"

#include <maya/MArrayDataBuilder.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnNurbsCurveData.h>
#include <maya/MPointArray.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject CurvesFromStrandsNode::InputStrandsAttribute;
MObject CurvesFromStrandsNode::InputStackAttribute;
MObject CurvesFromStrandsNode::OutputStackAttribute;
MObject CurvesFromStrandsNode::OutputCurvesAttribute;

namespace
{

/// Makes the degree-1 curve through points inside the curve data object owner: the points are the control
/// vertices and the knots run 0, 1, ... m - 1. Maya's failure status when the curve cannot be made.
MStatus MakeLinearCurve(const std::vector<Zantiv::Hirsuvel::Vector3>& points, MObject& owner)
{
    MPointArray vertices;
    MDoubleArray knots;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        vertices.append(MPoint(points[i][0], points[i][1], points[i][2]));
        knots.append(double(i));
    }
    MStatus status;
    MFnNurbsCurve curve;
    const MObject created = curve.create(vertices, knots, 1, MFnNurbsCurve::kOpen, false, false, owner, &status);
    if (status && created.isNull())
    {
        status = MS::kFailure;
    }
    return status;
}

/// The points of one strand in object space, read without changing the space the hair stores them in.
std::vector<Zantiv::Hirsuvel::Vector3> GetObjectSpacePoints(const Zantiv::Hirsuvel::IHair& hair, int strand)
{
    int count = 0;
    if (!hair.GetStrandPointCounts(strand, 1, &count) || count <= 0)
    {
        return {};
    }
    std::vector<Zantiv::Hirsuvel::Vector3> points(static_cast<std::size_t>(count));
    if (!hair.GetStrandPoints(strand, 0, count, points.data(), Zantiv::Hirsuvel::CoordinateSpace_Object))
    {
        return {};
    }
    return points;
}

} // namespace

void* CurvesFromStrandsNode::Create()
{
    return new CurvesFromStrandsNode();
}

const AttributeTable CurvesFromStrandsNode::Attributes = {
    {
        InputStrandsRow(HV_HANDLE(InputStrandsAttribute)),
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        TypedRow(HV_HANDLE(OutputCurvesAttribute), "outputCurves", "oc", MFnData::kNurbsCurve)
            .Array()
            .NotWritable()
            .On(AttributeFlag::ArrayDataBuilder)
            .AffectsNothing(),
    },
    nullptr,
    {&OutputCurvesAttribute}};

MStatus CurvesFromStrandsNode::Initialize()
{
    return AddAttributeTable(Attributes, nullptr);
}

void CurvesFromStrandsNode::postConstructor()
{
    callback_.Register(thisMObject());
}

MStatus CurvesFromStrandsNode::compute(const MPlug& plug, MDataBlock& block)
{
    return RunNodeCompute(thisMObject(), plug,
                          [&]
                          {
                              if (plug != OutputCurvesAttribute)
                              {
                                  return MStatus(MS::kUnknownParameter);
                              }
                              MStatus status = ComputeOutputHair(block);
                              if (status)
                              {
                                  status = block.setClean(plug);
                              }
                              if (status)
                              {
                                  status = block.setClean(OutputCurvesAttribute);
                              }
                              return status;
                          });
}

MStatus CurvesFromStrandsNode::ComputeOutputHair(MDataBlock& block)
{
    const MDataHandle input = GetDataBlockInputHandle(block, InputStrandsAttribute);
    const auto* data = dynamic_cast<const HairData*>(input.asPluginData());
    if (data == nullptr)
    {
        return MS::kFailure;
    }
    const Hair* hair = data->GetHairPointer().get();
    if (hair == nullptr)
    {
        return MS::kSuccess;
    }
    const int count = hair->GetStrandCount();
    MArrayDataHandle output = GetDataBlockOutputArrayHandle(block, OutputCurvesAttribute);
    MArrayDataBuilder builder(&block, OutputCurvesAttribute, unsigned(count));
    for (int i = 0; i < count; ++i)
    {
        MDataHandle element = builder.addElement(unsigned(i));
        MFnNurbsCurveData curveData;
        MObject curveObject = curveData.create();
        if (MakeLinearCurve(GetObjectSpacePoints(*hair, i), curveObject))
        {
            element.set(curveObject);
        }
    }
    MStatus status = ZANTIV_CHECK_MSTATUS_TEXT(output.set(builder), "outputArray.set( builder )");
    if (!status)
    {
        return status;
    }
    return ZANTIV_CHECK_MSTATUS_TEXT(output.setAllClean(), "outputArray.setAllClean()");
}

std::string CurvesFromStrandsNode::GetOperatorName() const
{
    return "CurvesFromStrands";
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
