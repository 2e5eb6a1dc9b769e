// The base types of deformers: geometryFilter (input[] with inputGeometry and groupId, outputGeometry[], envelope)
// and weightGeometryFilter (weightList[].weights[]), abstract; plug-in deformers derive from the second. Their
// attributes are MPxGeometryFilter's and MPxDeformerNode's static attributes.
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPxDeformerNode.h>

#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
MObject GeometryAttribute(const char* name, const char* brief)
{
    MFnGenericAttribute generic;
    MObject attribute = generic.create(name, brief);
    generic.addDataAccept(MFnData::kMesh);
    generic.addDataAccept(MFnData::kNurbsCurve);
    generic.setStorable(false);
    return attribute;
}

void InitializeGeometryFilter()
{
    MPxGeometryFilter::inputGeom = GeometryAttribute("inputGeometry", "ig");
    MFnNumericAttribute numeric;
    MPxGeometryFilter::groupId = numeric.create("groupId", "gi", MFnNumericData::kInt, 0);
    MFnCompoundAttribute compound;
    MPxGeometryFilter::input = compound.create("input", "ip");
    compound.addChild(MPxGeometryFilter::inputGeom);
    compound.addChild(MPxGeometryFilter::groupId);
    compound.setArray(true);
    compound.setUsesArrayDataBuilder(true);
    Add(MPxGeometryFilter::input);
    MPxGeometryFilter::outputGeom = GeometryAttribute("outputGeometry", "og");
    MFnGenericAttribute output(MPxGeometryFilter::outputGeom);
    output.setArray(true);
    output.setUsesArrayDataBuilder(true);
    output.setWritable(false);
    Add(MPxGeometryFilter::outputGeom);
    MPxGeometryFilter::envelope = numeric.create("envelope", "en", MFnNumericData::kFloat, 1.0);
    numeric.setKeyable(true);
    numeric.setMin(0.0);
    numeric.setMax(1.0);
    Add(MPxGeometryFilter::envelope);
    Affects(MPxGeometryFilter::input, MPxGeometryFilter::outputGeom);
    Affects(MPxGeometryFilter::envelope, MPxGeometryFilter::outputGeom);
}

void InitializeWeightGeometryFilter()
{
    MFnNumericAttribute numeric;
    MPxDeformerNode::weights = numeric.create("weights", "w", MFnNumericData::kFloat, 1.0);
    numeric.setArray(true);
    numeric.setUsesArrayDataBuilder(true);
    MFnCompoundAttribute compound;
    MPxDeformerNode::weightList = compound.create("weightList", "wl");
    compound.addChild(MPxDeformerNode::weights);
    compound.setArray(true);
    compound.setUsesArrayDataBuilder(true);
    Add(MPxDeformerNode::weightList);
    Affects(MPxDeformerNode::weightList, MPxGeometryFilter::outputGeom);
}
} // namespace

void RegisterGeometryFilterTypes(Session& session)
{
    BuiltinTypeDescription filter;
    filter.name = "geometryFilter";
    filter.parent = "dependNode";
    filter.apiType = MFn::kGeometryFilt;
    filter.abstract = true;
    filter.initialize = &InitializeGeometryFilter;
    RegisterBuiltinType(session, filter);

    BuiltinTypeDescription weighted;
    weighted.name = "weightGeometryFilter";
    weighted.parent = "geometryFilter";
    weighted.apiType = MFn::kWeightGeometryFilt;
    weighted.abstract = true;
    weighted.initialize = &InitializeWeightGeometryFilter;
    RegisterBuiltinType(session, weighted);
}

} // namespace MayaHost
