// Geometry filters and deformers: the output geometry computed from the input through deform().
#include <maya/MPxDeformerNode.h>

#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/Slot.h"

using namespace MayaHost;

MObject MPxGeometryFilter::input;
MObject MPxGeometryFilter::inputGeom;
MObject MPxGeometryFilter::groupId;
MObject MPxGeometryFilter::outputGeom;
MObject MPxGeometryFilter::envelope;
MObject MPxDeformerNode::weightList;
MObject MPxDeformerNode::weights;

MPxGeometryFilter::MPxGeometryFilter() = default;
MPxGeometryFilter::~MPxGeometryFilter() = default;
MPxDeformerNode::MPxDeformerNode() = default;
MPxDeformerNode::~MPxDeformerNode() = default;

MStatus MPxGeometryFilter::deform(MDataBlock&, MItGeometry&, const MMatrix&, unsigned int)
{
    return MS::kSuccess;
}

MStatus MPxGeometryFilter::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug != outputGeom && !(plug.isElement() && plug.array() == outputGeom))
        return MS::kUnknownParameter;
    MArrayDataHandle inputs = block.inputArrayValue(input);
    MArrayDataHandle outputs = block.outputArrayValue(outputGeom);
    MArrayDataBuilder built(&block, outputGeom, inputs.elementCount());
    for (unsigned i = 0; i < inputs.elementCount(); ++i, inputs.next())
    {
        const unsigned index = inputs.elementIndex();
        MDataHandle element = inputs.inputValue();
        MDataHandle geometry = element.child(inputGeom);
        const unsigned group = static_cast<unsigned>(element.child(groupId).asInt());
        MDataHandle out = built.addElement(index);
        DataPtr given = geometry.hostSlot() ? geometry.hostSlot()->value.data : nullptr;
        if (!given)
            continue;
        auto* data = dynamic_cast<GeometryData*>(given.get());
        out.set(MObject(given->clone()));
        if (!data)
            continue;
        MStatus status;
        MItGeometry points(out, group, false, &status);
        if (status)
            status = deform(block, points, data->matrix, index);
        if (!status)
        {
            MGlobal::displayError(MString("deform failed for ") + MFnDependencyNode(thisMObject()).name() + ": " +
                                  status.errorString());
            out.set(MObject(given->clone()));
        }
    }
    outputs.set(built);
    outputs.setAllClean();
    return MS::kSuccess;
}

float MPxDeformerNode::weightValue(MDataBlock& block, unsigned int multiIndex, unsigned int wtIndex)
{
    MArrayDataHandle lists = block.inputArrayValue(weightList);
    if (!lists.jumpToElement(multiIndex))
        return 1.0f;
    MArrayDataHandle values(lists.inputValue().child(weights));
    if (!values.jumpToElement(wtIndex))
        return 1.0f;
    return values.inputValue().asFloat();
}
