// NURBS curve geometry in the API's knot convention (numCVs + degree - 1 knots): evaluation, derivatives,
// length, closest point, interpolation through edit points, moving edit points, and the scene forms of curve data.
#pragma once

#include <iosfwd>
#include <vector>

#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MVector.h>

class MArgList;

namespace MayaHost
{

class CurveGeometry
{
public:
    enum Form
    {
        kOpen = 1,
        kClosed = 2,
        kPeriodic = 3
    };

    int degree = 3;
    int form = kOpen;
    std::vector<MPoint> cvs;
    std::vector<double> knots;

    /// Checks the counts of CVs and knots and that knots do not decrease.
    MStatus validate() const;
    void domain(double& start, double& end) const;
    /// Point and first derivative at a parameter (clamped to the domain).
    MPoint evaluate(double param, MVector* derivative = nullptr) const;
    double length(double tolerance = 1e-3) const;
    double lengthAt(double param) const;
    double paramAtLength(double length) const;
    /// Closest point of the curve; the parameter goes to *param.
    MPoint closest(const MPoint& point, double* param) const;
    /// Parameters of the edit points: the knots that bound the spans (a periodic curve's last, which is its first,
    /// left out).
    std::vector<double> editPointParams() const;
    /// CVs that put edit points (by index) at targets while the other edit points stay where they are: the least
    /// change of the CVs that does so (a periodic curve's wrapped CVs follow the ones they repeat). Fails with
    /// kInvalidParameter for an index out of range or counts that differ.
    MStatus cvsForEditPoints(const std::vector<int>& indices, const std::vector<MPoint>& targets,
                             std::vector<MPoint>& result) const;
    /// A clamped curve of the degree through the points (chord-length or uniform parameters).
    static CurveGeometry Interpolate(const std::vector<MPoint>& points, int degree, bool uniform);
    /// The basis functions that are not zero at a parameter of knots in the API's convention for numCVs CVs: the
    /// index of the first CV they weigh (returned), their values and first derivatives (degree + 1 of each). The
    /// parameter is clamped to the knots' domain.
    static int BasisAt(const std::vector<double>& knots, int numCVs, int degree, double param,
                       std::vector<double>& values, std::vector<double>& derivatives);

    MStatus writeASCII(std::ostream& out) const;
    MStatus readASCII(const MArgList& args, unsigned& index);
    MStatus writeBinary(std::ostream& out) const;
    MStatus readBinary(const char* data, std::size_t size);
};

} // namespace MayaHost
