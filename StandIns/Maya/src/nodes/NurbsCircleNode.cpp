// The makeNurbCircle node (what the circle command makes): a NURBS circle or arc about its centre in the plane its
// normal faces, of its radius, sections and degree; a whole turn is a periodic curve whose knots lie on the circle,
// an arc an open curve through the points of its sections. With useTolerance the sections are the fewest that keep
// the curve within the tolerance of the circle.
#include <algorithm>
#include <cmath>

#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/CurveGeometry.h"
#include "StandIns/Maya/src/nodes/NurbsPrimitives.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{
namespace
{
struct CircleAttributes
{
    MObject center, normal, radius, sections, degree, sweep, useTolerance, tolerance, outputCurve;
} gCircle;

/// The most sections a circle takes (the attribute clamps to it).
constexpr int kMaxSections = 10000;

} // namespace

void NurbsPlaneAxes(const MVector& normal, MVector& u, MVector& v)
{
    MVector n = normal.length() > 1e-12 ? normal.normal() : MVector(0.0, 0.0, 1.0);
    u = MVector(0.0, 1.0, 0.0) ^ n;
    u = u.length() > 1e-9 ? u.normal() : MVector(1.0, 0.0, 0.0);
    v = n ^ u;
}

CurveGeometry NurbsCircleCurve(const MPoint& centre, const MVector& normal, double radius, int sections, int degree,
                               double sweep)
{
    MVector u, v;
    NurbsPlaneAxes(normal, u, v);
    degree = degree == 1 ? 1 : 3;
    sections = std::clamp(sections, degree == 1 ? 3 : 1, kMaxSections);
    const bool whole = sweep >= 2.0 * M_PI - 1e-9;
    auto at = [&](double angle, double r) { return centre + r * (std::cos(angle) * u + std::sin(angle) * v); };
    if (!whole)
    {
        std::vector<MPoint> points;
        for (int i = 0; i <= sections; ++i)
            points.push_back(at(sweep * i / sections, radius));
        return CurveGeometry::Interpolate(points, std::min(degree, sections), false);
    }
    sections = std::max(sections, degree + 1);
    CurveGeometry curve;
    curve.degree = degree;
    curve.form = CurveGeometry::kPeriodic;
    for (int i = 0; i < sections + degree; ++i)
        curve.cvs.push_back(at(2.0 * M_PI * (i % sections) / sections, 1.0));
    for (int i = 0; i < sections + 2 * degree - 1; ++i)
        curve.knots.push_back(i - (degree - 1));
    // The CVs go out so that the curve passes through the circle at its knots.
    const double reach = (curve.evaluate(0.0) - centre).length();
    for (auto& cv : curve.cvs)
        cv = centre + (cv - centre) * (radius / std::max(reach, 1e-12));
    return curve;
}

int NurbsSectionsForTolerance(double radius, int degree, double sweep, double tolerance)
{
    const MPoint centre;
    const MVector normal(0.0, 0.0, 1.0);
    for (int sections = degree == 1 ? 3 : 4; sections < kMaxSections; ++sections)
    {
        const CurveGeometry curve = NurbsCircleCurve(centre, normal, radius, sections, degree, sweep);
        double start = 0.0, end = 0.0;
        curve.domain(start, end);
        double worst = 0.0;
        for (int k = 0; k <= 4 * sections; ++k)
            worst = std::max(
                worst,
                std::fabs((curve.evaluate(start + (end - start) * k / (4 * sections)) - centre).length() - radius));
        if (worst <= tolerance)
            return sections;
    }
    return kMaxSections;
}

MVector InputDouble3(MDataBlock& block, const MObject& attribute)
{
    const double3& value = block.inputValue(attribute).asDouble3();
    return MVector(value[0], value[1], value[2]);
}

namespace
{
class NurbsCircleNode : public MPxNode
{
public:
    static void* Create() { return new NurbsCircleNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gCircle.outputCurve)
            return MS::kUnknownParameter;
        const double radius = block.inputValue(gCircle.radius).asDouble();
        const int degree = block.inputValue(gCircle.degree).asInt();
        const double sweep = std::clamp(block.inputValue(gCircle.sweep).asDouble(), 1e-6, 2.0 * M_PI);
        int sections = block.inputValue(gCircle.sections).asInt();
        if (block.inputValue(gCircle.useTolerance).asBool())
            sections = NurbsSectionsForTolerance(radius, degree, sweep,
                                                 std::max(block.inputValue(gCircle.tolerance).asDouble(), 1e-9));
        const MVector centre = InputDouble3(block, gCircle.center);
        auto curve = std::make_shared<CurveGeometry>(
            NurbsCircleCurve(MPoint(centre), InputDouble3(block, gCircle.normal), radius, sections, degree, sweep));
        SetGeometryOutput<CurveData>(block, gCircle.outputCurve, curve);
        return MS::kSuccess;
    }
};

} // namespace

MObject AddDouble3(const char* name, const char* brief, double x, double y, double z, bool distance)
{
    const std::string n = name, b = brief;
    MObject children[3];
    const char* axes[3] = {"X", "Y", "Z"};
    const double values[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
    {
        const std::string childName = n + axes[i], childBrief = b + static_cast<char>('x' + i);
        if (distance)
        {
            MFnUnitAttribute unit;
            children[i] = unit.create(childName.c_str(), childBrief.c_str(), MFnUnitAttribute::kDistance, values[i]);
        }
        else
        {
            MFnNumericAttribute numeric;
            children[i] = numeric.create(childName.c_str(), childBrief.c_str(), MFnNumericData::kDouble, values[i]);
        }
    }
    MFnNumericAttribute numeric;
    MObject compound = numeric.create(name, brief, children[0], children[1], children[2]);
    Add(compound);
    return compound;
}

namespace
{
void InitializeCircle()
{
    gCircle.center = AddDouble3("center", "c", 0.0, 0.0, 0.0, true);
    gCircle.normal = AddDouble3("normal", "nr", 0.0, 0.0, 1.0, false);
    MFnUnitAttribute unit;
    gCircle.radius = unit.create("radius", "r", MFnUnitAttribute::kDistance, 1.0);
    unit.setMin(0.0);
    Add(gCircle.radius);
    gCircle.sweep = unit.create("sweep", "sw", MFnUnitAttribute::kAngle, 2.0 * M_PI);
    unit.setMin(1e-6);
    unit.setMax(2.0 * M_PI);
    Add(gCircle.sweep);
    gCircle.tolerance = unit.create("tolerance", "tol", MFnUnitAttribute::kDistance, 0.01);
    unit.setMin(0.0);
    Add(gCircle.tolerance);
    MFnNumericAttribute numeric;
    gCircle.sections = numeric.create("sections", "s", MFnNumericData::kInt, 8);
    numeric.setMin(1);
    numeric.setMax(kMaxSections);
    Add(gCircle.sections);
    gCircle.degree = numeric.create("degree", "d", MFnNumericData::kInt, 3);
    numeric.setMin(1);
    numeric.setMax(3);
    Add(gCircle.degree);
    gCircle.useTolerance = numeric.create("useTolerance", "ut", MFnNumericData::kBoolean, 0);
    Add(gCircle.useTolerance);
    MFnTypedAttribute typed;
    gCircle.outputCurve = typed.create("outputCurve", "oc", MFnData::kNurbsCurve);
    typed.setWritable(false);
    typed.setStorable(false);
    Add(gCircle.outputCurve);
    for (const MObject* input : {&gCircle.center, &gCircle.normal, &gCircle.radius, &gCircle.sections, &gCircle.degree,
                                 &gCircle.sweep, &gCircle.useTolerance, &gCircle.tolerance})
        Affects(*input, gCircle.outputCurve);
}
} // namespace

void RegisterNurbsCircleType(Session& session)
{
    BuiltinTypeDescription description;
    description.name = "makeNurbCircle";
    description.parent = "dependNode";
    description.apiType = MFn::kMakeNurbCircle;
    description.creator = &NurbsCircleNode::Create;
    description.initialize = &InitializeCircle;
    RegisterBuiltinType(session, description);
}

} // namespace MayaHost
