// Transformation matrices: components composed as
// SP^-1 * S * Sh * SP * ST * RP^-1 * RA * R * RP * RT * T (row vectors).
#include <maya/MTransformationMatrix.h>

#include <cmath>

#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::SetStatus;

namespace
{
MMatrix Translation(const MVector& v)
{
    MMatrix m;
    m(3, 0) = v.x;
    m(3, 1) = v.y;
    m(3, 2) = v.z;
    return m;
}
MEulerRotation::RotationOrder ToEuler(MTransformationMatrix::RotationOrder order)
{
    return order == MTransformationMatrix::kInvalid || order == MTransformationMatrix::kLast
               ? MEulerRotation::kXYZ
               : static_cast<MEulerRotation::RotationOrder>(order - 1);
}
} // namespace

const MTransformationMatrix MTransformationMatrix::identity;

MTransformationMatrix::MTransformationMatrix(const MMatrix& m)
{
    translation_ = MVector(m(3, 0), m(3, 1), m(3, 2));
    MVector r0(m(0, 0), m(0, 1), m(0, 2)), r1(m(1, 0), m(1, 1), m(1, 2)), r2(m(2, 0), m(2, 1), m(2, 2));
    double sx = r0.length();
    MVector u0 = sx > 0 ? r0 / sx : MVector::xAxis;
    double d01 = r1 * u0;
    MVector p1 = r1 - u0 * d01;
    double sy = p1.length();
    MVector u1 = sy > 0 ? p1 / sy : (u0 ^ MVector::zAxis).normal();
    double d02 = r2 * u0, d12 = r2 * u1;
    MVector p2 = r2 - u0 * d02 - u1 * d12;
    double sz = p2.length();
    MVector u2 = sz > 0 ? p2 / sz : (u0 ^ u1);
    if (((u0 ^ u1) * u2) < 0)
    {
        sz = -sz;
        u2 = -u2;
    }
    scale_[0] = sx;
    scale_[1] = sy;
    scale_[2] = sz;
    shear_[0] = sy != 0 ? d01 / sy : 0.0;
    shear_[1] = sz != 0 ? d02 / sz : 0.0;
    shear_[2] = sz != 0 ? d12 / sz : 0.0;
    MMatrix rotation;
    for (int c = 0; c < 3; ++c)
    {
        rotation(0, c) = u0[c];
        rotation(1, c) = u1[c];
        rotation(2, c) = u2[c];
    }
    rotation_ = MEulerRotation::decompose(rotation, MEulerRotation::kXYZ);
}

MMatrix MTransformationMatrix::asScaleMatrix() const
{
    MMatrix s;
    s(0, 0) = scale_[0];
    s(1, 1) = scale_[1];
    s(2, 2) = scale_[2];
    MMatrix sh;
    sh(1, 0) = shear_[0];
    sh(2, 0) = shear_[1];
    sh(2, 1) = shear_[2];
    MVector sp(scalePivot_.x, scalePivot_.y, scalePivot_.z);
    return Translation(-sp) * s * sh * Translation(sp) * Translation(scalePivotTranslation_);
}

MMatrix MTransformationMatrix::asRotateMatrix() const
{
    MVector rp(rotatePivot_.x, rotatePivot_.y, rotatePivot_.z);
    return Translation(-rp) * rotateOrientation_.asMatrix() * rotation_.asMatrix() * Translation(rp) *
           Translation(rotatePivotTranslation_);
}

MMatrix MTransformationMatrix::asMatrix() const
{
    return asScaleMatrix() * asRotateMatrix() * Translation(translation_);
}

MMatrix MTransformationMatrix::asMatrix(double percent) const
{
    MTransformationMatrix partial(*this);
    partial.translation_ = translation_ * percent;
    partial.rotation_ =
        MEulerRotation(rotation_.x * percent, rotation_.y * percent, rotation_.z * percent, rotation_.order);
    for (int i = 0; i < 3; ++i)
    {
        partial.scale_[i] = 1.0 + (scale_[i] - 1.0) * percent;
        partial.shear_[i] = shear_[i] * percent;
    }
    return partial.asMatrix();
}

MMatrix MTransformationMatrix::asMatrixInverse() const
{
    return asMatrix().inverse();
}

MVector MTransformationMatrix::translation(MSpace::Space, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return translation_;
}
MStatus MTransformationMatrix::setTranslation(const MVector& vector, MSpace::Space)
{
    translation_ = vector;
    return MS::kSuccess;
}
MStatus MTransformationMatrix::addTranslation(const MVector& vector, MSpace::Space)
{
    translation_ += vector;
    return MS::kSuccess;
}
MQuaternion MTransformationMatrix::rotation(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return rotation_.asQuaternion();
}
MTransformationMatrix& MTransformationMatrix::rotateTo(const MQuaternion& q)
{
    rotation_ = MEulerRotation::decompose(q.asMatrix(), rotation_.order);
    return *this;
}
MTransformationMatrix& MTransformationMatrix::rotateTo(const MEulerRotation& r)
{
    rotation_ = r.reorder(rotation_.order);
    return *this;
}
MTransformationMatrix& MTransformationMatrix::rotateBy(const MQuaternion& q, MSpace::Space, MStatus* status)
{
    SetStatus(status, MS::kSuccess);
    return rotateTo(rotation_.asQuaternion() * q);
}
MEulerRotation MTransformationMatrix::eulerRotation(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return rotation_;
}
MStatus MTransformationMatrix::setRotation(const MQuaternion& q)
{
    rotateTo(q);
    return MS::kSuccess;
}
MStatus MTransformationMatrix::setRotation(const MEulerRotation& r)
{
    rotation_ = r;
    return MS::kSuccess;
}
MStatus MTransformationMatrix::getRotation(double rotation[3], RotationOrder& order) const
{
    rotation[0] = rotation_.x;
    rotation[1] = rotation_.y;
    rotation[2] = rotation_.z;
    order = static_cast<RotationOrder>(rotation_.order + 1);
    return MS::kSuccess;
}
MStatus MTransformationMatrix::setRotation(const double rotation[3], RotationOrder order)
{
    rotation_ = MEulerRotation(rotation[0], rotation[1], rotation[2], ToEuler(order));
    return MS::kSuccess;
}
MTransformationMatrix::RotationOrder MTransformationMatrix::rotationOrder(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return static_cast<RotationOrder>(rotation_.order + 1);
}
MStatus MTransformationMatrix::reorderRotation(const RotationOrder& order)
{
    rotation_ = rotation_.reorder(ToEuler(order));
    return MS::kSuccess;
}
MStatus MTransformationMatrix::getScale(double scale[3], MSpace::Space) const
{
    for (int i = 0; i < 3; ++i)
        scale[i] = scale_[i];
    return MS::kSuccess;
}
MStatus MTransformationMatrix::setScale(const double scale[3], MSpace::Space)
{
    for (int i = 0; i < 3; ++i)
        scale_[i] = scale[i];
    return MS::kSuccess;
}
MStatus MTransformationMatrix::addScale(const double scale[3], MSpace::Space)
{
    for (int i = 0; i < 3; ++i)
        scale_[i] += scale[i];
    return MS::kSuccess;
}
MStatus MTransformationMatrix::getShear(double shear[3], MSpace::Space) const
{
    for (int i = 0; i < 3; ++i)
        shear[i] = shear_[i];
    return MS::kSuccess;
}
MStatus MTransformationMatrix::setShear(const double shear[3], MSpace::Space)
{
    for (int i = 0; i < 3; ++i)
        shear_[i] = shear[i];
    return MS::kSuccess;
}
MPoint MTransformationMatrix::scalePivot(MSpace::Space, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return scalePivot_;
}
MStatus MTransformationMatrix::setScalePivot(const MPoint& point, MSpace::Space, bool)
{
    scalePivot_ = point;
    return MS::kSuccess;
}
MPoint MTransformationMatrix::rotatePivot(MSpace::Space, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return rotatePivot_;
}
MStatus MTransformationMatrix::setRotatePivot(const MPoint& point, MSpace::Space, bool)
{
    rotatePivot_ = point;
    return MS::kSuccess;
}
MVector MTransformationMatrix::scalePivotTranslation(MSpace::Space, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return scalePivotTranslation_;
}
MStatus MTransformationMatrix::setScalePivotTranslation(const MVector& vector, MSpace::Space)
{
    scalePivotTranslation_ = vector;
    return MS::kSuccess;
}
MVector MTransformationMatrix::rotatePivotTranslation(MSpace::Space, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return rotatePivotTranslation_;
}
MStatus MTransformationMatrix::setRotatePivotTranslation(const MVector& vector, MSpace::Space)
{
    rotatePivotTranslation_ = vector;
    return MS::kSuccess;
}
MQuaternion MTransformationMatrix::rotationOrientation(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return rotateOrientation_;
}
MStatus MTransformationMatrix::setRotationOrientation(const MQuaternion& q)
{
    rotateOrientation_ = q;
    return MS::kSuccess;
}
bool MTransformationMatrix::isEquivalent(const MTransformationMatrix& other, double tolerance) const
{
    return asMatrix().isEquivalent(other.asMatrix(), tolerance);
}
bool MTransformationMatrix::operator==(const MTransformationMatrix& other) const
{
    return asMatrix() == other.asMatrix();
}
