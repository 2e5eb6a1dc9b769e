// One operation of a transform (scale, translate, rotate about an axis or X/Y/Z, or a full matrix) with its
// channel values, and how it is encoded in a file.
#pragma once

#include <vector>

#include "Alembic/AbcGeom/Foundation.h"

namespace Alembic
{
namespace AbcGeom
{

enum XformOperationType
{
    kScaleOperation = 0,
    kTranslateOperation = 1,
    kRotateOperation = 2,
    kMatrixOperation = 3,
    kRotateXOperation = 4,
    kRotateYOperation = 5,
    kRotateZOperation = 6
};

enum MatrixHint
{
    kMatrixHint = 0,
    kMayaShearHint = 1
};

enum ScaleHint
{
    kScaleHint = 0
};

enum TranslateHint
{
    kTranslateHint = 0,
    kScalePivotPointHint = 1,
    kScalePivotTranslationHint = 2,
    kRotatePivotPointHint = 3,
    kRotatePivotTranslationHint = 4
};

enum RotateHint
{
    kRotateHint = 0,
    kRotateOrientationHint = 1
};

class XformOp
{
public:
    XformOp();
    XformOp(XformOperationType type, uint8_t hint = 0);
    // Decodes a file encoding ((type << 4) | hint). Throws Util::Exception for an unknown type.
    explicit XformOp(uint8_t encodedOp);

    XformOperationType getType() const { return type_; }
    uint8_t getHint() const { return hint_; }
    void setHint(uint8_t hint) { hint_ = hint & 0xf; }
    // (type << 4) | hint, as stored in ".ops".
    uint8_t getOpEncoding() const { return static_cast<uint8_t>((type_ << 4) | (hint_ & 0xf)); }

    // 3 for scale and translate, 4 for rotate (axis, angle), 16 for matrix, 1 for rotate X/Y/Z.
    std::size_t getNumChannels() const { return channels_.size(); }
    double getChannelValue(std::size_t i) const { return channels_[i]; }
    void setChannelValue(std::size_t i, double v) { channels_[i] = v; }
    // 1 for scale channels and the matrix diagonal, else 0.
    double getDefaultChannelValue(std::size_t i) const;

    void setVector(const V3d& v);
    V3d getVector() const;
    void setTranslate(const V3d& v) { setVector(v); }
    V3d getTranslate() const { return getVector(); }
    void setScale(const V3d& v) { setVector(v); }
    V3d getScale() const { return getVector(); }
    void setAxis(const V3d& axis);
    V3d getAxis() const;
    // Angles are in degrees.
    void setAngle(double degrees);
    double getAngle() const;
    void setMatrix(const M44d& m);
    M44d getMatrix() const;

    // The operation as a matrix (row vectors: p' = p * M).
    M44d toMatrix() const;

private:
    XformOperationType type_;
    uint8_t hint_;
    std::vector<double> channels_;
};

} // namespace AbcGeom
} // namespace Alembic
