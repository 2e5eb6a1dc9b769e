// The makeNurbSphere node (what the sphere command makes): a NURBS sphere about its pivot with its poles along its
// axis, of its radius, degree (1 or 3), spans from pole to pole (u) and sections about the axis (v), swept from
// startSweep to endSweep. A whole turn is periodic in v, a part of one open. In u the surface runs from the pole the
// axis points to over to the other, its rows of CVs fitted to the half circle (the pole rows in one point, the rows
// next to them in the poles' tangent planes, so that the surface is smooth there); its normals point out.
#include <algorithm>
#include <cmath>

#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/NurbsPrimitives.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"
#include "StandIns/Maya/src/nodes/SurfaceGeometry.h"

namespace MayaHost
{
namespace
{
struct NurbsSphereAttributes
{
    MObject axis, pivot, radius, startSweep, endSweep, degree, sections, spans, useTolerance, tolerance, heightRatio,
        outputSurface;
} gNurbsSphere;

/// The most spans and sections a sphere takes (the attributes clamp to them).
constexpr int kMaxDivisions = 10000;

/// Solves the small symmetric system m x = rhs by elimination with partial pivoting.
std::vector<double> Solve(std::vector<std::vector<double>> m, std::vector<double> rhs)
{
    const std::size_t n = rhs.size();
    for (std::size_t col = 0; col < n; ++col)
    {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        std::swap(m[col], m[pivot]);
        std::swap(rhs[col], rhs[pivot]);
        if (std::fabs(m[col][col]) < 1e-14)
            continue;
        for (std::size_t r = col + 1; r < n; ++r)
        {
            const double f = m[r][col] / m[col][col];
            for (std::size_t k = col; k < n; ++k)
                m[r][k] -= f * m[col][k];
            rhs[r] -= f * rhs[col];
        }
    }
    std::vector<double> x(n, 0.0);
    for (std::size_t i = n; i-- > 0;)
    {
        double sum = rhs[i];
        for (std::size_t k = i + 1; k < n; ++k)
            sum -= m[i][k] * x[k];
        x[i] = std::fabs(m[i][i]) < 1e-14 ? 0.0 : sum / m[i][i];
    }
    return x;
}

/// The CV values of a clamped uniform cubic (knots 0..spans) that come closest, in least squares over samples, to
/// the function on [0, spans], the CVs given in `fixed` (index, value) kept as they are.
std::vector<double> FitProfile(const std::vector<double>& knots, int count, double (*target)(double),
                               const std::vector<std::pair<int, double>>& fixed)
{
    std::vector<double> values(static_cast<std::size_t>(count), 0.0);
    std::vector<int> freeIndex(static_cast<std::size_t>(count), -1);
    int unknowns = 0;
    for (int i = 0; i < count; ++i)
        if (std::none_of(fixed.begin(), fixed.end(), [i](const auto& f) { return f.first == i; }))
            freeIndex[static_cast<std::size_t>(i)] = unknowns++;
    for (const auto& [index, value] : fixed)
        values[static_cast<std::size_t>(index)] = value;
    if (unknowns == 0)
        return values;
    std::vector<std::vector<double>> normal(static_cast<std::size_t>(unknowns),
                                            std::vector<double>(static_cast<std::size_t>(unknowns), 0.0));
    std::vector<double> rhs(static_cast<std::size_t>(unknowns), 0.0);
    const double end = knots.back();
    const int samples = 32 * std::max(1, count - 3);
    for (int k = 0; k <= samples; ++k)
    {
        const double u = end * k / samples;
        std::vector<double> N, dN;
        const int first = CurveGeometry::BasisAt(knots, count, 3, u, N, dN);
        double known = target(u / end);
        for (std::size_t a = 0; a < N.size(); ++a)
            if (freeIndex[static_cast<std::size_t>(first) + a] < 0)
                known -= N[a] * values[static_cast<std::size_t>(first) + a];
        for (std::size_t a = 0; a < N.size(); ++a)
        {
            const int row = freeIndex[static_cast<std::size_t>(first) + a];
            if (row < 0)
                continue;
            rhs[static_cast<std::size_t>(row)] += N[a] * known;
            for (std::size_t b = 0; b < N.size(); ++b)
            {
                const int col = freeIndex[static_cast<std::size_t>(first) + b];
                if (col >= 0)
                    normal[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] += N[a] * N[b];
            }
        }
    }
    const std::vector<double> solved = Solve(normal, rhs);
    for (int i = 0; i < count; ++i)
        if (freeIndex[static_cast<std::size_t>(i)] >= 0)
            values[static_cast<std::size_t>(i)] =
                solved[static_cast<std::size_t>(freeIndex[static_cast<std::size_t>(i)])];
    return values;
}

/// The half circle of unit radius from pole to pole, at t in [0, 1]: its distance from the axis and its height.
double Reach(double t)
{
    return std::sin(M_PI * t);
}
double Height(double t)
{
    return std::cos(M_PI * t);
}

/// The profile from pole to pole: each row's distance from the axis and height (unit radius), and the u knots.
void Profile(int spans, int degree, std::vector<double>& reach, std::vector<double>& height, std::vector<double>& knots)
{
    knots.clear();
    if (degree == 1)
    {
        for (int i = 0; i <= spans; ++i)
        {
            knots.push_back(i);
            reach.push_back(Reach(double(i) / spans));
            height.push_back(Height(double(i) / spans));
        }
        return;
    }
    knots = {0.0, 0.0};
    for (int i = 0; i <= spans; ++i)
        knots.push_back(i);
    knots.push_back(spans);
    knots.push_back(spans);
    const int count = spans + 3;
    reach = FitProfile(knots, count, &Reach, {{0, 0.0}, {count - 1, 0.0}});
    height = FitProfile(knots, count, &Height, {{0, 1.0}, {1, 1.0}, {count - 2, -1.0}, {count - 1, -1.0}});
}

std::shared_ptr<SurfaceGeometry> Sphere(MDataBlock& block)
{
    const double radius = block.inputValue(gNurbsSphere.radius).asDouble();
    const int degree = block.inputValue(gNurbsSphere.degree).asInt() == 1 ? 1 : 3;
    const double start = block.inputValue(gNurbsSphere.startSweep).asDouble();
    const double sweep = std::clamp(block.inputValue(gNurbsSphere.endSweep).asDouble() - start, 1e-6, 2.0 * M_PI);
    int sections = std::clamp(block.inputValue(gNurbsSphere.sections).asInt(), 1, kMaxDivisions);
    if (block.inputValue(gNurbsSphere.useTolerance).asBool())
        sections = NurbsSectionsForTolerance(radius, degree, sweep,
                                             std::max(block.inputValue(gNurbsSphere.tolerance).asDouble(), 1e-9));
    const int spans = std::clamp(block.inputValue(gNurbsSphere.spans).asInt(), 1, kMaxDivisions);
    // The sections about the axis: a unit circle in the XY plane from +X, turned to start at startSweep.
    const CurveGeometry around = NurbsCircleCurve(MPoint(), MVector(0.0, 0.0, 1.0), 1.0, sections, degree, sweep);
    MVector axis = InputDouble3(block, gNurbsSphere.axis), e1, e2;
    axis = axis.length() > 1e-12 ? axis.normal() : MVector(1.0, 0.0, 0.0);
    NurbsPlaneAxes(axis, e1, e2);
    const MVector x = std::cos(start) * e1 + std::sin(start) * e2, y = axis ^ x;
    auto surface = std::make_shared<SurfaceGeometry>();
    surface->degreeU = surface->degreeV = degree;
    surface->formU = SurfaceGeometry::kOpen;
    surface->formV = around.form == CurveGeometry::kPeriodic ? SurfaceGeometry::kPeriodic : SurfaceGeometry::kOpen;
    // An arc's knots run over [0, 1]: spread them over the sections, as a whole turn's are.
    surface->knotsV = around.knots;
    if (surface->formV == SurfaceGeometry::kOpen)
        for (double& k : surface->knotsV)
            k *= sections;
    std::vector<double> reach, height;
    Profile(spans, degree, reach, height, surface->knotsU);
    const MPoint pivot(InputDouble3(block, gNurbsSphere.pivot));
    for (std::size_t i = 0; i < reach.size(); ++i)
        for (const MPoint& c : around.cvs)
            surface->cvs.push_back(pivot + radius * (height[i] * axis + reach[i] * (c.x * x + c.y * y)));
    return surface;
}

class NurbsSphereNode : public MPxNode
{
public:
    static void* Create() { return new NurbsSphereNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gNurbsSphere.outputSurface)
            return MS::kUnknownParameter;
        SetGeometryOutput<SurfaceData>(block, gNurbsSphere.outputSurface, Sphere(block));
        return MS::kSuccess;
    }
};

void InitializeSphere()
{
    gNurbsSphere.axis = AddDouble3("axis", "ax", 1.0, 0.0, 0.0, true);
    gNurbsSphere.pivot = AddDouble3("pivot", "p", 0.0, 0.0, 0.0, true);
    MFnUnitAttribute unit;
    gNurbsSphere.radius = unit.create("radius", "r", MFnUnitAttribute::kDistance, 1.0);
    Add(gNurbsSphere.radius);
    gNurbsSphere.startSweep = unit.create("startSweep", "ssw", MFnUnitAttribute::kAngle, 0.0);
    Add(gNurbsSphere.startSweep);
    gNurbsSphere.endSweep = unit.create("endSweep", "esw", MFnUnitAttribute::kAngle, 2.0 * M_PI);
    Add(gNurbsSphere.endSweep);
    gNurbsSphere.tolerance = unit.create("tolerance", "tol", MFnUnitAttribute::kDistance, 0.01);
    unit.setMin(0.0);
    Add(gNurbsSphere.tolerance);
    MFnNumericAttribute numeric;
    gNurbsSphere.degree = numeric.create("degree", "d", MFnNumericData::kInt, 3);
    numeric.setMin(1);
    numeric.setMax(3);
    Add(gNurbsSphere.degree);
    gNurbsSphere.sections = numeric.create("sections", "s", MFnNumericData::kInt, 8);
    numeric.setMin(1);
    numeric.setMax(kMaxDivisions);
    Add(gNurbsSphere.sections);
    gNurbsSphere.spans = numeric.create("spans", "nsp", MFnNumericData::kInt, 1);
    numeric.setMin(1);
    numeric.setMax(kMaxDivisions);
    Add(gNurbsSphere.spans);
    gNurbsSphere.useTolerance = numeric.create("useTolerance", "ut", MFnNumericData::kBoolean, 0);
    Add(gNurbsSphere.useTolerance);
    gNurbsSphere.heightRatio = numeric.create("heightRatio", "hr", MFnNumericData::kDouble, 2.0);
    Add(gNurbsSphere.heightRatio);
    MFnTypedAttribute typed;
    gNurbsSphere.outputSurface = typed.create("outputSurface", "os", MFnData::kNurbsSurface);
    typed.setWritable(false);
    typed.setStorable(false);
    Add(gNurbsSphere.outputSurface);
    for (const MObject* input :
         {&gNurbsSphere.axis, &gNurbsSphere.pivot, &gNurbsSphere.radius, &gNurbsSphere.startSweep,
          &gNurbsSphere.endSweep, &gNurbsSphere.degree, &gNurbsSphere.sections, &gNurbsSphere.spans,
          &gNurbsSphere.useTolerance, &gNurbsSphere.tolerance})
        Affects(*input, gNurbsSphere.outputSurface);
}
} // namespace

void RegisterNurbsSphereType(Session& session)
{
    BuiltinTypeDescription description;
    description.name = "makeNurbSphere";
    description.parent = "dependNode";
    description.apiType = MFn::kMakeNurbSphere;
    description.creator = &NurbsSphereNode::Create;
    description.initialize = &InitializeSphere;
    RegisterBuiltinType(session, description);
}

} // namespace MayaHost
