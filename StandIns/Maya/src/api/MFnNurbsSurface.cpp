// The NURBS surface function set.
#include <maya/MFnNurbsSurface.h>

#include <cmath>

#include "StandIns/Maya/src/api/ShapeFunctionSet.h"
#include "StandIns/Maya/src/nodes/SurfaceNode.h"

using namespace MayaHost;

namespace
{
MStatus NoSurface()
{
    return MStatus(MS::kFailure, "no surface is attached");
}
MMatrix SurfaceSpaceMatrix(const MObject& object, MSpace::Space space)
{
    return space == MSpace::kWorld ? SurfaceWorldMatrix(object) : MMatrix();
}
/// A value of the attached surface; `otherwise` and a failed status when none is attached.
template <typename T, typename Read>
T ReadSurface(const MObject& object, MStatus* status, T otherwise, Read read)
{
    return ReadGeometry(SurfaceGeometryForRead(object), status, NoSurface(), otherwise, read);
}
/// The attached surface when it has CVs; null otherwise.
std::shared_ptr<SurfaceGeometry> Evaluable(const MObject& object)
{
    auto g = SurfaceGeometryForRead(object);
    return g && !g->cvs.empty() ? g : nullptr;
}
bool InDomain(const SurfaceGeometry& g, double u, double v)
{
    double u0, u1, v0, v1;
    g.domainU(u0, u1);
    g.domainV(v0, v1);
    return u >= u0 - 1e-9 && u <= u1 + 1e-9 && v >= v0 - 1e-9 && v <= v1 + 1e-9;
}
MStatus CheckIndex(const SurfaceGeometry& g, unsigned u, unsigned v)
{
    return static_cast<int>(u) < g.numCVsU() && static_cast<int>(v) < g.numCVsV()
               ? MStatus(MS::kSuccess)
               : MStatus(MS::kInvalidParameter, "CV index out of range");
}
const ShapeCreation<SurfaceData> kCreation{"nurbsSurface", "surface#", nullptr, "surface data", SetSurfaceNodeGeometry};
} // namespace

MFnNurbsSurface::MFnNurbsSurface(const MObject& object, MStatus* status)
{
    SetStatus(status, setObject(object));
}
MFnNurbsSurface::MFnNurbsSurface(const MDagPath& path, MStatus* status)
{
    SetStatus(status, MFnDagNode::setObject(ShapePath(path, MFn::kNurbsSurface)));
}

bool MFnNurbsSurface::accepts(const MObject& object) const
{
    return object.apiType() == MFn::kNurbsSurface || object.apiType() == MFn::kNurbsSurfaceData;
}

MStatus MFnNurbsSurface::setObject(const MObject& object)
{
    return MFnDagNode::setObject(object);
}

MObject MFnNurbsSurface::create(const MPointArray& controlVertices, const MDoubleArray& uKnotSequences,
                                const MDoubleArray& vKnotSequences, unsigned int degreeInU, unsigned int degreeInV,
                                Form formU, Form formV, bool, const MObject& parentOrOwner, MStatus* status)
{
    auto g = std::make_shared<SurfaceGeometry>();
    g->degreeU = static_cast<int>(degreeInU);
    g->degreeV = static_cast<int>(degreeInV);
    g->formU = formU;
    g->formV = formV;
    g->cvs.assign(controlVertices.begin(), controlVertices.end());
    g->knotsU.assign(uKnotSequences.begin(), uKnotSequences.end());
    g->knotsV.assign(vKnotSequences.begin(), vKnotSequences.end());
    MStatus valid = g->validate();
    if (!valid)
    {
        SetStatus(status, valid);
        return MObject();
    }
    MObject attached;
    MObject result = CreateShape(g, parentOrOwner, kCreation, attached, status);
    if (!attached.isNull())
        setObject(attached);
    return result;
}

MObject MFnNurbsSurface::copy(const MObject& source, const MObject& parentOrOwner, MStatus* status)
{
    auto g = SurfaceGeometryForRead(source);
    if (!g)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the source is no surface"));
        return MObject();
    }
    MObject attached;
    MObject result = CreateShape(std::make_shared<SurfaceGeometry>(*g), parentOrOwner, kCreation, attached, status);
    if (!attached.isNull())
        setObject(attached);
    return result;
}

int MFnNurbsSurface::numCVsInU(MStatus* status) const
{
    return ReadSurface(object_, status, 0, [](const SurfaceGeometry& g) { return g.numCVsU(); });
}

int MFnNurbsSurface::numCVsInV(MStatus* status) const
{
    return ReadSurface(object_, status, 0, [](const SurfaceGeometry& g) { return g.numCVsV(); });
}

int MFnNurbsSurface::numSpansInU(MStatus* status) const
{
    return ReadSurface(object_, status, 0,
                       [](const SurfaceGeometry& g) { return std::max(0, g.numCVsU() - g.degreeU); });
}

int MFnNurbsSurface::numSpansInV(MStatus* status) const
{
    return ReadSurface(object_, status, 0,
                       [](const SurfaceGeometry& g) { return std::max(0, g.numCVsV() - g.degreeV); });
}

int MFnNurbsSurface::degreeU(MStatus* status) const
{
    return ReadSurface(object_, status, 0, [](const SurfaceGeometry& g) { return g.degreeU; });
}

int MFnNurbsSurface::degreeV(MStatus* status) const
{
    return ReadSurface(object_, status, 0, [](const SurfaceGeometry& g) { return g.degreeV; });
}

MFnNurbsSurface::Form MFnNurbsSurface::formInU(MStatus* status) const
{
    return ReadSurface(object_, status, kInvalid, [](const SurfaceGeometry& g) { return g.formU; });
}

MFnNurbsSurface::Form MFnNurbsSurface::formInV(MStatus* status) const
{
    return ReadSurface(object_, status, kInvalid, [](const SurfaceGeometry& g) { return g.formV; });
}

int MFnNurbsSurface::numKnotsInU(MStatus* status) const
{
    return ReadSurface(object_, status, 0, [](const SurfaceGeometry& g) { return g.knotsU.size(); });
}

int MFnNurbsSurface::numKnotsInV(MStatus* status) const
{
    return ReadSurface(object_, status, 0, [](const SurfaceGeometry& g) { return g.knotsV.size(); });
}

MStatus MFnNurbsSurface::getKnotsInU(MDoubleArray& array) const
{
    auto g = SurfaceGeometryForRead(object_);
    if (!g)
        return NoSurface();
    array = MDoubleArray(g->knotsU.data(), static_cast<unsigned>(g->knotsU.size()));
    return MS::kSuccess;
}

MStatus MFnNurbsSurface::getKnotsInV(MDoubleArray& array) const
{
    auto g = SurfaceGeometryForRead(object_);
    if (!g)
        return NoSurface();
    array = MDoubleArray(g->knotsV.data(), static_cast<unsigned>(g->knotsV.size()));
    return MS::kSuccess;
}

double MFnNurbsSurface::knotInU(unsigned int index, MStatus* status) const
{
    auto g = SurfaceGeometryForRead(object_);
    if (!g || index >= g->knotsU.size())
    {
        SetStatus(status, g ? MStatus(MS::kInvalidParameter, "knot index out of range") : NoSurface());
        return 0.0;
    }
    SetStatus(status, MS::kSuccess);
    return g->knotsU[index];
}

double MFnNurbsSurface::knotInV(unsigned int index, MStatus* status) const
{
    auto g = SurfaceGeometryForRead(object_);
    if (!g || index >= g->knotsV.size())
    {
        SetStatus(status, g ? MStatus(MS::kInvalidParameter, "knot index out of range") : NoSurface());
        return 0.0;
    }
    SetStatus(status, MS::kSuccess);
    return g->knotsV[index];
}

MStatus MFnNurbsSurface::getKnotDomain(double& startU, double& endU, double& startV, double& endV) const
{
    auto g = Evaluable(object_);
    if (!g)
        return NoSurface();
    g->domainU(startU, endU);
    g->domainV(startV, endV);
    return MS::kSuccess;
}

MStatus MFnNurbsSurface::getCVs(MPointArray& array, MSpace::Space space) const
{
    auto g = SurfaceGeometryForRead(object_);
    if (!g)
        return NoSurface();
    const MMatrix m = SurfaceSpaceMatrix(object_, space);
    array.clear();
    for (const auto& p : g->cvs)
    {
        MPoint q = MPoint(p.x, p.y, p.z) * m;
        q.w = p.w;
        array.append(q);
    }
    return MS::kSuccess;
}

MStatus MFnNurbsSurface::setCVs(const MPointArray& array, MSpace::Space space)
{
    auto g = SurfaceGeometryForWrite(object_);
    if (!g)
        return NoSurface();
    if (array.length() != g->cvs.size())
        return MStatus(MS::kInvalidParameter, "the CV count does not match the surface");
    const MMatrix inverse = SurfaceSpaceMatrix(object_, space).inverse();
    for (unsigned i = 0; i < array.length(); ++i)
        g->cvs[i] = array[i] * inverse;
    SurfaceGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnNurbsSurface::getCV(unsigned int indexU, unsigned int indexV, MPoint& point, MSpace::Space space) const
{
    auto g = SurfaceGeometryForRead(object_);
    if (!g)
        return NoSurface();
    MStatus s = CheckIndex(*g, indexU, indexV);
    if (s)
        point = g->cv(static_cast<int>(indexU), static_cast<int>(indexV)) * SurfaceSpaceMatrix(object_, space);
    return s;
}

MStatus MFnNurbsSurface::setCV(unsigned int indexU, unsigned int indexV, const MPoint& point, MSpace::Space space)
{
    auto g = SurfaceGeometryForWrite(object_);
    if (!g)
        return NoSurface();
    MStatus s = CheckIndex(*g, indexU, indexV);
    if (!s)
        return s;
    g->cv(static_cast<int>(indexU), static_cast<int>(indexV)) = point * SurfaceSpaceMatrix(object_, space).inverse();
    SurfaceGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnNurbsSurface::getPointAtParam(double paramU, double paramV, MPoint& point, MSpace::Space space) const
{
    auto g = Evaluable(object_);
    if (!g)
        return NoSurface();
    if (!InDomain(*g, paramU, paramV))
        return MStatus(MS::kInvalidParameter, "the parameters are outside the knot domain");
    point = g->evaluate(paramU, paramV) * SurfaceSpaceMatrix(object_, space);
    return MS::kSuccess;
}

MVector MFnNurbsSurface::normal(double paramU, double paramV, MSpace::Space space, MStatus* status) const
{
    auto g = Evaluable(object_);
    if (!g)
    {
        SetStatus(status, NoSurface());
        return MVector();
    }
    SetStatus(status, MS::kSuccess);
    return g->normal(paramU, paramV).transformAsNormal(SurfaceSpaceMatrix(object_, space)).normal();
}

MStatus MFnNurbsSurface::getTangents(double paramU, double paramV, MVector& vectorU, MVector& vectorV,
                                     MSpace::Space space) const
{
    MPoint position;
    MStatus s = getDerivativesAtParm(paramU, paramV, position, vectorU, vectorV, space);
    if (s)
    {
        vectorU.normalize();
        vectorV.normalize();
    }
    return s;
}

MStatus MFnNurbsSurface::getDerivativesAtParm(double paramU, double paramV, MPoint& pos, MVector& dU, MVector& dV,
                                              MSpace::Space space, MVector* dUU, MVector* dVV, MVector* dUV) const
{
    auto g = Evaluable(object_);
    if (!g)
        return NoSurface();
    const MMatrix m = SurfaceSpaceMatrix(object_, space);
    pos = g->evaluate(paramU, paramV, &dU, &dV) * m;
    dU = dU * m;
    dV = dV * m;
    // The second derivatives by differences of the first ones.
    const double h = 1e-5;
    MVector du1, dv1, duV, dvV;
    if (dUU || dUV)
        g->evaluate(paramU + h, paramV, &du1, &dv1);
    if (dVV || dUV)
        g->evaluate(paramU, paramV + h, &duV, &dvV);
    if (dUU)
        *dUU = (du1 * m - dU) / h;
    if (dVV)
        *dVV = (dvV * m - dV) / h;
    if (dUV)
        *dUV = (duV * m - dU) / h;
    return MS::kSuccess;
}

MPoint MFnNurbsSurface::closestPoint(const MPoint& toThisPoint, double* paramU, double* paramV, bool, double,
                                     MSpace::Space space, MStatus* status) const
{
    auto g = Evaluable(object_);
    if (!g)
    {
        SetStatus(status, NoSurface());
        return MPoint();
    }
    const MMatrix m = SurfaceSpaceMatrix(object_, space);
    const MPoint p = g->closest(toThisPoint * m.inverse(), paramU, paramV);
    SetStatus(status, MS::kSuccess);
    return p * m;
}

MStatus MFnNurbsSurface::getParamAtPoint(const MPoint& atThisPoint, double& paramU, double& paramV, bool,
                                         MSpace::Space space, double tolerance) const
{
    MStatus s;
    const MPoint p = closestPoint(atThisPoint, &paramU, &paramV, false, tolerance, space, &s);
    if (!s)
        return s;
    return p.distanceTo(atThisPoint) <= std::max(tolerance, 1e-6)
               ? MStatus(MS::kSuccess)
               : MStatus(MS::kFailure, "the point is not on the surface");
}

double MFnNurbsSurface::distanceToPoint(const MPoint& point, MSpace::Space space, MStatus* status) const
{
    MStatus s;
    const MPoint p = closestPoint(point, nullptr, nullptr, false, kMFnNurbsEpsilon, space, &s);
    SetStatus(status, s);
    return s ? p.distanceTo(point) : 0.0;
}

bool MFnNurbsSurface::isParamOnSurface(double paramU, double paramV, MStatus* status) const
{
    auto g = Evaluable(object_);
    SetStatus(status, g ? MStatus(MS::kSuccess) : NoSurface());
    return g && InDomain(*g, paramU, paramV);
}

double MFnNurbsSurface::area(MSpace::Space space, double, MStatus* status) const
{
    auto g = SurfaceGeometryForRead(object_);
    if (!g)
    {
        SetStatus(status, NoSurface());
        return 0.0;
    }
    SetStatus(status, MS::kSuccess);
    if (space != MSpace::kWorld)
        return g->area();
    SurfaceGeometry world = *g;
    const MMatrix m = SurfaceSpaceMatrix(object_, space);
    for (auto& p : world.cvs)
    {
        const double w = p.w;
        p = MPoint(p.x, p.y, p.z) * m;
        p.w = w;
    }
    return world.area();
}

MStatus MFnNurbsSurface::updateSurface()
{
    SurfaceGeometryChanged(object_);
    return MS::kSuccess;
}
