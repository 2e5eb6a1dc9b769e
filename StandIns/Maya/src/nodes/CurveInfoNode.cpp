// The curveInfo node (what arclen -constructionHistory makes): the arc length of its input curve, in world space
// when fed a curve's worldSpace, and the curve's control points, knots and weights.
#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/CurveGeometry.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{
namespace
{
struct CurveInfoAttributes
{
    MObject inputCurve, arcLength, controlPoints, xValue, yValue, zValue, knots, weights;
} gCurveInfo;

/// Replaces an output array's elements by one value each.
template <typename Fill>
void SetElements(MDataBlock& block, const MObject& attribute, unsigned count, Fill fill)
{
    MArrayDataHandle array = block.outputArrayValue(attribute);
    MArrayDataBuilder builder(&block, attribute, count);
    for (unsigned i = 0; i < count; ++i)
    {
        MDataHandle element = builder.addElement(i);
        fill(i, element);
    }
    array.set(builder);
    array.setAllClean();
}

class CurveInfoNode : public MPxNode
{
public:
    static void* Create() { return new CurveInfoNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        MPlug top = plug.isElement() ? plug.array() : plug;
        if (top.isChild())
            top = top.parent();
        if (top.isElement())
            top = top.array();
        if (top != gCurveInfo.arcLength && top != gCurveInfo.controlPoints && top != gCurveInfo.knots &&
            top != gCurveInfo.weights)
            return MS::kUnknownParameter;
        MDataHandle input = block.inputValue(gCurveInfo.inputCurve);
        std::shared_ptr<CurveGeometry> curve = GeometryOfHandle<CurveData>(input);
        // Curve data keeps its points in its shape's space with the matrix of the space it stands for.
        CurveGeometry c;
        if (curve)
        {
            c = *curve;
            const MMatrix matrix = ShapeWorldMatrix<CurveData>(input.data());
            for (auto& cv : c.cvs)
            {
                const double w = cv.w;
                cv = MPoint(cv.x, cv.y, cv.z) * matrix;
                cv.w = w;
            }
        }
        MDataHandle length = block.outputValue(gCurveInfo.arcLength);
        length.setMDistance(MDistance(curve ? c.length() : 0.0));
        length.setClean();
        SetElements(block, gCurveInfo.controlPoints, static_cast<unsigned>(c.cvs.size()),
                    [&c](unsigned i, MDataHandle& element) { element.set3Double(c.cvs[i].x, c.cvs[i].y, c.cvs[i].z); });
        SetElements(block, gCurveInfo.knots, static_cast<unsigned>(c.knots.size()),
                    [&c](unsigned i, MDataHandle& element) { element.setDouble(c.knots[i]); });
        SetElements(block, gCurveInfo.weights, static_cast<unsigned>(c.cvs.size()),
                    [&c](unsigned i, MDataHandle& element) { element.setDouble(c.cvs[i].w); });
        return MS::kSuccess;
    }
};

void InitializeCurveInfo()
{
    MFnTypedAttribute typed;
    gCurveInfo.inputCurve = typed.create("inputCurve", "ic", MFnData::kNurbsCurve);
    typed.setStorable(false);
    Add(gCurveInfo.inputCurve);
    MFnUnitAttribute unit;
    gCurveInfo.arcLength = unit.create("arcLength", "al", MFnUnitAttribute::kDistance, 0.0);
    unit.setWritable(false);
    unit.setStorable(false);
    Add(gCurveInfo.arcLength);
    MFnNumericAttribute numeric;
    gCurveInfo.xValue = numeric.create("xValue", "xv", MFnNumericData::kDouble, 0.0);
    gCurveInfo.yValue = numeric.create("yValue", "yv", MFnNumericData::kDouble, 0.0);
    gCurveInfo.zValue = numeric.create("zValue", "zv", MFnNumericData::kDouble, 0.0);
    gCurveInfo.controlPoints =
        numeric.create("controlPoints", "cp", gCurveInfo.xValue, gCurveInfo.yValue, gCurveInfo.zValue);
    numeric.setArray(true);
    numeric.setUsesArrayDataBuilder(true);
    numeric.setWritable(false);
    numeric.setStorable(false);
    Add(gCurveInfo.controlPoints);
    for (auto [attribute, longName, shortName, initial] : {std::make_tuple(&gCurveInfo.knots, "knots", "kn", 0.0),
                                                           std::make_tuple(&gCurveInfo.weights, "weights", "wt", 1.0)})
    {
        *attribute = numeric.create(longName, shortName, MFnNumericData::kDouble, initial);
        numeric.setArray(true);
        numeric.setUsesArrayDataBuilder(true);
        numeric.setWritable(false);
        numeric.setStorable(false);
        Add(*attribute);
    }
    for (const MObject* output :
         {&gCurveInfo.arcLength, &gCurveInfo.controlPoints, &gCurveInfo.knots, &gCurveInfo.weights})
        Affects(gCurveInfo.inputCurve, *output);
}
} // namespace

void RegisterCurveInfoType(Session& session)
{
    BuiltinTypeDescription description;
    description.name = "curveInfo";
    description.parent = "dependNode";
    description.apiType = MFn::kCurveInfo;
    description.creator = &CurveInfoNode::Create;
    description.initialize = &InitializeCurveInfo;
    description.classification = "utility/scalar";
    RegisterBuiltinType(session, description);
}

} // namespace MayaHost
