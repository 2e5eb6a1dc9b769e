// NURBS surface geometry in the API's knot convention (numCVs + degree - 1 knots in each direction), CVs in
// u-major order (all the v CVs of the first u row first): evaluation with derivatives, normals, closest point,
// area, and the scene forms of surface data.
#pragma once

#include <iosfwd>
#include <vector>

#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MVector.h>

class MArgList;

namespace MayaHost
{

class SurfaceGeometry
{
public:
    /// The forms of a direction, as MFnNurbsSurface numbers them.
    enum Form
    {
        kOpen = 1,
        kClosed = 2,
        kPeriodic = 3
    };

    int degreeU = 3;
    int degreeV = 3;
    int formU = kOpen;
    int formV = kOpen;
    std::vector<MPoint> cvs;
    std::vector<double> knotsU;
    std::vector<double> knotsV;

    int numCVsU() const;
    int numCVsV() const;
    /// The CV at (u, v), u-major.
    const MPoint& cv(int u, int v) const { return cvs[static_cast<std::size_t>(u * numCVsV() + v)]; }
    MPoint& cv(int u, int v) { return cvs[static_cast<std::size_t>(u * numCVsV() + v)]; }

    /// Checks degrees, forms, knots that do not decrease and the CV count the knots ask for.
    MStatus validate() const;
    void domainU(double& start, double& end) const;
    void domainV(double& start, double& end) const;
    /// The point at (u, v) (clamped to the domain) and its first derivatives along u and v.
    MPoint evaluate(double u, double v, MVector* du = nullptr, MVector* dv = nullptr) const;
    /// The unit normal at (u, v): du x dv, from a point just beside it where the derivatives are parallel (a pole).
    MVector normal(double u, double v) const;
    /// The closest point of the surface; its parameters go to *u and *v.
    MPoint closest(const MPoint& point, double* u, double* v) const;
    /// The area, integrated span by span.
    double area() const;

    MStatus writeASCII(std::ostream& out) const;
    MStatus readASCII(const MArgList& args, unsigned& index);
    MStatus writeBinary(std::ostream& out) const;
    MStatus readBinary(const char* data, std::size_t size);
};

} // namespace MayaHost
