// The NURBS curve function set.
#include <maya/MFnNurbsCurve.h>

#include <cmath>

#include "StandIns/Maya/src/api/ShapeFunctionSet.h"
#include "StandIns/Maya/src/nodes/CurveNode.h"

using namespace MayaHost;

namespace
{
MStatus NoCurve()
{
    return MStatus(MS::kFailure, "no curve is attached");
}
MMatrix CurveSpaceMatrix(const MObject& object, MSpace::Space space)
{
    return space == MSpace::kWorld ? CurveWorldMatrix(object) : MMatrix();
}
/// A value of the attached curve; `otherwise` and a failed status when none is attached.
template <typename T, typename Read>
T ReadCurve(const MObject& object, MStatus* status, T otherwise, Read read)
{
    return ReadGeometry(CurveGeometryForRead(object), status, NoCurve(), otherwise, read);
}
} // namespace

MFnNurbsCurve::MFnNurbsCurve(const MObject& object, MStatus* status)
{
    SetStatus(status, setObject(object));
}
MFnNurbsCurve::MFnNurbsCurve(const MDagPath& path, MStatus* status)
{
    SetStatus(status, MFnDagNode::setObject(ShapePath(path, MFn::kNurbsCurve)));
}

bool MFnNurbsCurve::accepts(const MObject& object) const
{
    return object.apiType() == MFn::kNurbsCurve || object.apiType() == MFn::kNurbsCurveData;
}

MStatus MFnNurbsCurve::setObject(const MObject& object)
{
    return MFnDagNode::setObject(object);
}

MObject MFnNurbsCurve::create(const MPointArray& controlVertices, const MDoubleArray& knotSequences,
                              unsigned int degree, Form form, bool, bool, const MObject& parentOrOwner, MStatus* status)
{
    auto g = std::make_shared<CurveGeometry>();
    g->degree = static_cast<int>(degree);
    g->form = form;
    g->cvs.assign(controlVertices.begin(), controlVertices.end());
    g->knots.assign(knotSequences.begin(), knotSequences.end());
    MStatus valid = g->validate();
    if (!valid)
    {
        SetStatus(status, valid);
        return MObject();
    }
    static const ShapeCreation<CurveData> how{"nurbsCurve", "curve#", nullptr, "curve data", SetCurveNodeGeometry};
    MObject attached;
    MObject result = CreateShape(g, parentOrOwner, how, attached, status);
    if (!attached.isNull())
        setObject(attached);
    return result;
}

MObject MFnNurbsCurve::create(const MPointArray& controlVertices, const MDoubleArray& knotSequences,
                              unsigned int degree, Form form, bool create2D, bool createRational, MStatus* status)
{
    MObject none;
    return create(controlVertices, knotSequences, degree, form, create2D, createRational, none, status);
}

MObject MFnNurbsCurve::createWithEditPoints(const MPointArray& editPoints, unsigned int degree, Form form,
                                            bool create2D, bool createRational, bool uniformParam,
                                            const MObject& parentOrOwner, MStatus* status)
{
    if (editPoints.length() < 2 || degree < 1)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "at least two edit points and a degree are needed"));
        return MObject();
    }
    std::vector<MPoint> points(editPoints.begin(), editPoints.end());
    CurveGeometry c = CurveGeometry::Interpolate(points, static_cast<int>(degree), uniformParam);
    MPointArray cvs(c.cvs.data(), static_cast<unsigned>(c.cvs.size()));
    MDoubleArray knots(c.knots.data(), static_cast<unsigned>(c.knots.size()));
    return create(cvs, knots, static_cast<unsigned>(c.degree), form, create2D, createRational, parentOrOwner, status);
}

MObject MFnNurbsCurve::createWithEditPoints(const MPointArray& editPoints, unsigned int degree, Form form,
                                            bool create2D, bool createRational, bool uniformParam, MStatus* status)
{
    MObject none;
    return createWithEditPoints(editPoints, degree, form, create2D, createRational, uniformParam, none, status);
}

MObject MFnNurbsCurve::copy(const MObject& source, const MObject& parentOrOwner, MStatus* status)
{
    auto g = CurveGeometryForRead(source);
    if (!g)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the source is no curve"));
        return MObject();
    }
    static const ShapeCreation<CurveData> how{"nurbsCurve", "curve#", nullptr, "curve data", SetCurveNodeGeometry};
    MObject attached;
    MObject result = CreateShape(std::make_shared<CurveGeometry>(*g), parentOrOwner, how, attached, status);
    if (!attached.isNull())
        setObject(attached);
    return result;
}

int MFnNurbsCurve::numCVs(MStatus* status) const
{
    return ReadCurve(object_, status, 0, [](const CurveGeometry& g) { return g.cvs.size(); });
}

int MFnNurbsCurve::numSpans(MStatus* status) const
{
    return ReadCurve(object_, status, 0,
                     [](const CurveGeometry& g) { return std::max(0, static_cast<int>(g.cvs.size()) - g.degree); });
}

int MFnNurbsCurve::numKnots(MStatus* status) const
{
    return ReadCurve(object_, status, 0, [](const CurveGeometry& g) { return g.knots.size(); });
}

int MFnNurbsCurve::degree(MStatus* status) const
{
    return ReadCurve(object_, status, 0, [](const CurveGeometry& g) { return g.degree; });
}

MFnNurbsCurve::Form MFnNurbsCurve::form(MStatus* status) const
{
    return ReadCurve(object_, status, kInvalid, [](const CurveGeometry& g) { return g.form; });
}

MStatus MFnNurbsCurve::getCVs(MPointArray& array, MSpace::Space space) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g)
        return NoCurve();
    MMatrix m = CurveSpaceMatrix(object_, space);
    array.clear();
    for (const auto& p : g->cvs)
        array.append(MPoint(p.x, p.y, p.z) * m);
    return MS::kSuccess;
}

MStatus MFnNurbsCurve::setCVs(const MPointArray& array, MSpace::Space space)
{
    auto g = CurveGeometryForWrite(object_);
    if (!g)
        return NoCurve();
    if (array.length() != g->cvs.size())
        return MStatus(MS::kInvalidParameter, "the CV count does not match the curve");
    MMatrix inverse = CurveSpaceMatrix(object_, space).inverse();
    for (unsigned i = 0; i < array.length(); ++i)
        g->cvs[i] = array[i] * inverse;
    CurveGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnNurbsCurve::getCV(unsigned int index, MPoint& point, MSpace::Space space) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g)
        return NoCurve();
    if (index >= g->cvs.size())
        return MStatus(MS::kInvalidParameter, "CV index out of range");
    point = g->cvs[index] * CurveSpaceMatrix(object_, space);
    return MS::kSuccess;
}

MStatus MFnNurbsCurve::setCV(unsigned int index, const MPoint& point, MSpace::Space space)
{
    auto g = CurveGeometryForWrite(object_);
    if (!g)
        return NoCurve();
    if (index >= g->cvs.size())
        return MStatus(MS::kInvalidParameter, "CV index out of range");
    g->cvs[index] = point * CurveSpaceMatrix(object_, space).inverse();
    CurveGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnNurbsCurve::getKnots(MDoubleArray& array) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g)
        return NoCurve();
    array = MDoubleArray(g->knots.data(), static_cast<unsigned>(g->knots.size()));
    return MS::kSuccess;
}

double MFnNurbsCurve::knot(unsigned int index, MStatus* status) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g || index >= g->knots.size())
    {
        SetStatus(status, g ? MStatus(MS::kInvalidParameter) : NoCurve());
        return 0.0;
    }
    SetStatus(status, MS::kSuccess);
    return g->knots[index];
}

MStatus MFnNurbsCurve::getKnotDomain(double& start, double& end) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g || g->cvs.empty())
        return NoCurve();
    g->domain(start, end);
    return MS::kSuccess;
}

MStatus MFnNurbsCurve::getPointAtParam(double param, MPoint& point, MSpace::Space space) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g || g->cvs.empty())
        return NoCurve();
    double start, end;
    g->domain(start, end);
    if (param < start - 1e-9 || param > end + 1e-9)
        return MStatus(MS::kInvalidParameter, "the parameter is outside the knot domain");
    point = g->evaluate(param) * CurveSpaceMatrix(object_, space);
    return MS::kSuccess;
}

MVector MFnNurbsCurve::tangent(double param, MSpace::Space space, MStatus* status) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g || g->cvs.empty())
    {
        SetStatus(status, NoCurve());
        return MVector();
    }
    MVector d;
    g->evaluate(param, &d);
    SetStatus(status, MS::kSuccess);
    return (d * CurveSpaceMatrix(object_, space)).normal();
}

MVector MFnNurbsCurve::normal(double param, MSpace::Space space, MStatus* status) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g || g->cvs.empty())
    {
        SetStatus(status, NoCurve());
        return MVector();
    }
    const double h = 1e-4;
    MVector d0, d1;
    g->evaluate(param, &d0);
    g->evaluate(param + h, &d1);
    MVector second = (d1 - d0) / h;
    MVector t = d0.normal();
    MVector n = (second - t * (second * t)).normal();
    SetStatus(status, MS::kSuccess);
    return n * CurveSpaceMatrix(object_, space);
}

MStatus MFnNurbsCurve::getDerivativesAtParm(double param, MPoint& pos, MVector& dU, MSpace::Space space,
                                            MVector* dUU) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g || g->cvs.empty())
        return NoCurve();
    MMatrix m = CurveSpaceMatrix(object_, space);
    pos = g->evaluate(param, &dU) * m;
    dU = dU * m;
    if (dUU)
    {
        const double h = 1e-5;
        MVector d1;
        g->evaluate(param + h, &d1);
        *dUU = ((d1 * m) - dU) / h;
    }
    return MS::kSuccess;
}

double MFnNurbsCurve::length(double tolerance, MStatus* status) const
{
    return ReadCurve(object_, status, 0.0,
                     [&](const CurveGeometry& g) { return g.cvs.empty() ? 0.0 : g.length(tolerance); });
}

double MFnNurbsCurve::findParamFromLength(double length, MStatus* status) const
{
    return ReadCurve(object_, status, 0.0,
                     [&](const CurveGeometry& g) { return g.cvs.empty() ? 0.0 : g.paramAtLength(length); });
}

double MFnNurbsCurve::findLengthFromParam(double param, MStatus* status) const
{
    return ReadCurve(object_, status, 0.0,
                     [&](const CurveGeometry& g) { return g.cvs.empty() ? 0.0 : g.lengthAt(param); });
}

MPoint MFnNurbsCurve::closestPoint(const MPoint& toThisPoint, double* paramU, double, MSpace::Space space,
                                   MStatus* status) const
{
    auto g = CurveGeometryForRead(object_);
    if (!g || g->cvs.empty())
    {
        SetStatus(status, NoCurve());
        return MPoint();
    }
    MMatrix m = CurveSpaceMatrix(object_, space);
    MPoint p = g->closest(toThisPoint * m.inverse(), paramU);
    SetStatus(status, MS::kSuccess);
    return p * m;
}

MStatus MFnNurbsCurve::getParamAtPoint(const MPoint& atThisPoint, double& param, MSpace::Space space) const
{
    MStatus s;
    MPoint p = closestPoint(atThisPoint, &param, 1e-3, space, &s);
    if (!s)
        return s;
    return p.distanceTo(atThisPoint) < 1e-3 ? MStatus(MS::kSuccess)
                                            : MStatus(MS::kFailure, "the point is not on the curve");
}

bool MFnNurbsCurve::isParamOnCurve(double param, MStatus* status) const
{
    double start = 0, end = 0;
    MStatus s = getKnotDomain(start, end);
    SetStatus(status, s);
    return s && param >= start && param <= end;
}

MStatus MFnNurbsCurve::updateCurve()
{
    CurveGeometryChanged(object_);
    return MS::kSuccess;
}
