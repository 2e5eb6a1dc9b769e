// A transformation held as its components (scale, shear, rotation, translation, pivots), convertible to and from a
// matrix. The matrix is S * Sh * R * T in the API's row-vector convention (pivots at the origin unless set).
#pragma once

#include <maya/MEulerRotation.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MQuaternion.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class OPENMAYA_EXPORT MTransformationMatrix
{
public:
    enum RotationOrder
    {
        kInvalid,
        kXYZ,
        kYZX,
        kZXY,
        kXZY,
        kYXZ,
        kZYX,
        kLast
    };

    MTransformationMatrix() = default;
    /// Decomposes the matrix into scale, shear, rotation and translation.
    MTransformationMatrix(const MMatrix& matrix);

    MMatrix asMatrix() const;
    MMatrix asMatrix(double percent) const;
    MMatrix asMatrixInverse() const;
    MMatrix asScaleMatrix() const;
    MMatrix asRotateMatrix() const;

    MVector translation(MSpace::Space space = MSpace::kTransform, MStatus* status = nullptr) const;
    MStatus setTranslation(const MVector& vector, MSpace::Space space = MSpace::kTransform);
    MStatus addTranslation(const MVector& vector, MSpace::Space space = MSpace::kTransform);

    MQuaternion rotation(MStatus* status = nullptr) const;
    MTransformationMatrix& rotateTo(const MQuaternion& q);
    MTransformationMatrix& rotateTo(const MEulerRotation& r);
    MTransformationMatrix& rotateBy(const MQuaternion& q, MSpace::Space space = MSpace::kTransform,
                                    MStatus* status = nullptr);
    MEulerRotation eulerRotation(MStatus* status = nullptr) const;
    MStatus setRotation(const MQuaternion& q);
    MStatus setRotation(const MEulerRotation& r);
    MStatus getRotation(double rotation[3], RotationOrder& order) const;
    MStatus setRotation(const double rotation[3], RotationOrder order);
    RotationOrder rotationOrder(MStatus* status = nullptr) const;
    MStatus reorderRotation(const RotationOrder& order);

    MStatus getScale(double scale[3], MSpace::Space space) const;
    MStatus setScale(const double scale[3], MSpace::Space space);
    MStatus addScale(const double scale[3], MSpace::Space space);
    MStatus getShear(double shear[3], MSpace::Space space) const;
    MStatus setShear(const double shear[3], MSpace::Space space);

    MPoint scalePivot(MSpace::Space space, MStatus* status = nullptr) const;
    MStatus setScalePivot(const MPoint& point, MSpace::Space space, bool balance);
    MPoint rotatePivot(MSpace::Space space, MStatus* status = nullptr) const;
    MStatus setRotatePivot(const MPoint& point, MSpace::Space space, bool balance);
    MVector scalePivotTranslation(MSpace::Space space, MStatus* status = nullptr) const;
    MStatus setScalePivotTranslation(const MVector& vector, MSpace::Space space);
    MVector rotatePivotTranslation(MSpace::Space space, MStatus* status = nullptr) const;
    MStatus setRotatePivotTranslation(const MVector& vector, MSpace::Space space);
    MQuaternion rotationOrientation(MStatus* status = nullptr) const;
    MStatus setRotationOrientation(const MQuaternion& q);

    bool isEquivalent(const MTransformationMatrix& other, double tolerance = 1.0e-10) const;
    bool operator==(const MTransformationMatrix& other) const;

    static const MTransformationMatrix identity;

private:
    MVector translation_;
    MEulerRotation rotation_;
    MQuaternion rotateOrientation_;
    double scale_[3] = {1.0, 1.0, 1.0};
    double shear_[3] = {0.0, 0.0, 0.0};
    MPoint scalePivot_;
    MPoint rotatePivot_;
    MVector scalePivotTranslation_;
    MVector rotatePivotTranslation_;
};
