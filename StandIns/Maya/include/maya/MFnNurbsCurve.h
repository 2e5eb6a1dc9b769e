// Function set of NURBS curves (curve nodes and curve data): creation, CVs, knots and evaluation.
#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MPointArray.h>
#include <maya/MVector.h>

class OPENMAYA_EXPORT MFnNurbsCurve : public MFnDagNode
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

    MFnNurbsCurve() = default;
    MFnNurbsCurve(const MObject& object, MStatus* status = nullptr);
    MFnNurbsCurve(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kNurbsCurve; }
    MStatus setObject(const MObject& object) override;

    /// A new curve: into curve data when parentOrOwner is curve data (returned), below a transform when it is
    /// one (the shape is returned), else under a new transform (returned).
    MObject create(const MPointArray& controlVertices, const MDoubleArray& knotSequences, unsigned int degree,
                   Form form, bool create2D, bool createRational, const MObject& parentOrOwner,
                   MStatus* status = nullptr);
    MObject create(const MPointArray& controlVertices, const MDoubleArray& knotSequences, unsigned int degree,
                   Form form, bool create2D, bool createRational, MStatus* status = nullptr);
    /// A curve through the edit points.
    MObject createWithEditPoints(const MPointArray& editPoints, unsigned int degree, Form form, bool create2D,
                                 bool createRational, bool uniformParam, const MObject& parentOrOwner,
                                 MStatus* status = nullptr);
    MObject createWithEditPoints(const MPointArray& editPoints, unsigned int degree, Form form, bool create2D,
                                 bool createRational, bool uniformParam = false, MStatus* status = nullptr);

    /// A copy of the source curve's geometry (a curve shape's as shown, curve data's as held), placed as create()
    /// places new geometry; the function set attaches to the copy. Fails with kInvalidParameter when the source is
    /// no curve.
    MObject copy(const MObject& source, const MObject& parentOrOwner, MStatus* status = nullptr);

    int numCVs(MStatus* status = nullptr) const;
    int numSpans(MStatus* status = nullptr) const;
    int numKnots(MStatus* status = nullptr) const;
    int degree(MStatus* status = nullptr) const;
    Form form(MStatus* status = nullptr) const;
    MStatus getCVs(MPointArray& array, MSpace::Space space = MSpace::kObject) const;
    MStatus setCVs(const MPointArray& array, MSpace::Space space = MSpace::kObject);
    MStatus getCV(unsigned int index, MPoint& point, MSpace::Space space = MSpace::kObject) const;
    MStatus setCV(unsigned int index, const MPoint& point, MSpace::Space space = MSpace::kObject);
    MStatus getKnots(MDoubleArray& array) const;
    double knot(unsigned int index, MStatus* status = nullptr) const;
    MStatus getKnotDomain(double& start, double& end) const;
    MStatus getPointAtParam(double param, MPoint& point, MSpace::Space space = MSpace::kObject) const;
    MVector tangent(double param, MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MVector normal(double param, MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MStatus getDerivativesAtParm(double param, MPoint& pos, MVector& dU, MSpace::Space space = MSpace::kObject,
                                 MVector* dUU = nullptr) const;
    double length(double tolerance = 1e-3, MStatus* status = nullptr) const;
    double findParamFromLength(double length, MStatus* status = nullptr) const;
    double findLengthFromParam(double param, MStatus* status = nullptr) const;
    MPoint closestPoint(const MPoint& toThisPoint, double* paramU = nullptr, double tolerance = 1e-3,
                        MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MStatus getParamAtPoint(const MPoint& atThisPoint, double& param, MSpace::Space space = MSpace::kObject) const;
    bool isParamOnCurve(double param, MStatus* status = nullptr) const;
    MStatus updateCurve();

protected:
    bool accepts(const MObject& object) const override;
};
