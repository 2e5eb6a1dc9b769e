// Function set of NURBS surfaces (surface nodes and surface data): creation, CVs in u-major order, knots, forms and
// evaluation (points, normals, tangents, derivatives, closest point, area).
#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MPointArray.h>
#include <maya/MVector.h>

#ifndef kMFnNurbsEpsilon
#define kMFnNurbsEpsilon 1.0e-3
#endif

class OPENMAYA_EXPORT MFnNurbsSurface : public MFnDagNode
{
public:
    enum Form
    {
        kInvalid = 0,
        kOpen,
        kClosed,
        kPeriodic,
        kLast
    };

    MFnNurbsSurface() = default;
    MFnNurbsSurface(const MObject& object, MStatus* status = nullptr);
    MFnNurbsSurface(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kNurbsSurface; }
    MStatus setObject(const MObject& object) override;

    /// A new surface from CVs in u-major order (every v CV of the first u row first) and (numCVs + degree - 1)
    /// knots in each direction: into surface data when parentOrOwner is surface data (returned), below a transform
    /// when it is one (the shape is returned), else under a new transform (returned).
    MObject create(const MPointArray& controlVertices, const MDoubleArray& uKnotSequences,
                   const MDoubleArray& vKnotSequences, unsigned int degreeInU, unsigned int degreeInV, Form formU,
                   Form formV, bool createRational, const MObject& parentOrOwner = MObject::kNullObj,
                   MStatus* status = nullptr);
    /// A copy of the source surface's geometry, placed as create() places new geometry.
    MObject copy(const MObject& source, const MObject& parentOrOwner = MObject::kNullObj, MStatus* status = nullptr);

    int numCVsInU(MStatus* status = nullptr) const;
    int numCVsInV(MStatus* status = nullptr) const;
    int numSpansInU(MStatus* status = nullptr) const;
    int numSpansInV(MStatus* status = nullptr) const;
    int degreeU(MStatus* status = nullptr) const;
    int degreeV(MStatus* status = nullptr) const;
    Form formInU(MStatus* status = nullptr) const;
    Form formInV(MStatus* status = nullptr) const;
    int numKnotsInU(MStatus* status = nullptr) const;
    int numKnotsInV(MStatus* status = nullptr) const;
    MStatus getKnotsInU(MDoubleArray& array) const;
    MStatus getKnotsInV(MDoubleArray& array) const;
    double knotInU(unsigned int index, MStatus* status = nullptr) const;
    double knotInV(unsigned int index, MStatus* status = nullptr) const;
    MStatus getKnotDomain(double& startU, double& endU, double& startV, double& endV) const;

    MStatus getCVs(MPointArray& array, MSpace::Space space = MSpace::kObject) const;
    /// Fails with kInvalidParameter for an array of another length.
    MStatus setCVs(const MPointArray& array, MSpace::Space space = MSpace::kObject);
    MStatus getCV(unsigned int indexU, unsigned int indexV, MPoint& point, MSpace::Space space = MSpace::kObject) const;
    MStatus setCV(unsigned int indexU, unsigned int indexV, const MPoint& point, MSpace::Space space = MSpace::kObject);

    /// Fails with kInvalidParameter for parameters outside the knot domain.
    MStatus getPointAtParam(double paramU, double paramV, MPoint& point, MSpace::Space space = MSpace::kObject) const;
    /// The unit normal at the parameters.
    MVector normal(double paramU, double paramV, MSpace::Space space = MSpace::kObject,
                   MStatus* status = nullptr) const;
    /// The unit tangents along u and v.
    MStatus getTangents(double paramU, double paramV, MVector& vectorU, MVector& vectorV,
                        MSpace::Space space = MSpace::kObject) const;
    /// The point and its first derivatives; the second ones when asked for.
    MStatus getDerivativesAtParm(double paramU, double paramV, MPoint& pos, MVector& dU, MVector& dV,
                                 MSpace::Space space = MSpace::kObject, MVector* dUU = nullptr, MVector* dVV = nullptr,
                                 MVector* dUV = nullptr) const;
    MPoint closestPoint(const MPoint& toThisPoint, double* paramU = nullptr, double* paramV = nullptr,
                        bool ignoreTrimBoundaries = false, double tolerance = kMFnNurbsEpsilon,
                        MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    /// The parameters of a point of the surface; kFailure when the point is farther than the tolerance from it.
    MStatus getParamAtPoint(const MPoint& atThisPoint, double& paramU, double& paramV,
                            bool ignoreTrimBoundaries = false, MSpace::Space space = MSpace::kObject,
                            double tolerance = kMFnNurbsEpsilon) const;
    double distanceToPoint(const MPoint& point, MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    bool isParamOnSurface(double paramU, double paramV, MStatus* status = nullptr) const;
    double area(MSpace::Space space = MSpace::kObject, double tolerance = kMFnNurbsEpsilon,
                MStatus* status = nullptr) const;
    /// Tells the surface's node that its CVs were set, so that what depends on it is computed again.
    MStatus updateSurface();

protected:
    bool accepts(const MObject& object) const override;
};
