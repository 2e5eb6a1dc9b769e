#include "Alembic/AbcGeom/XformOp.h"

#include <cmath>

namespace Alembic
{
namespace AbcGeom
{

namespace
{
std::size_t ChannelCount(XformOperationType type)
{
    switch (type)
    {
    case kScaleOperation:
    case kTranslateOperation:
        return 3;
    case kRotateOperation:
        return 4;
    case kMatrixOperation:
        return 16;
    default:
        return 1;
    }
}

double DegreesToRadians(double d)
{
    return d * 3.14159265358979323846 / 180.0;
}
} // namespace

XformOp::XformOp()
    : XformOp(kTranslateOperation, kTranslateHint)
{
}

XformOp::XformOp(XformOperationType type, uint8_t hint)
    : type_(type)
    , hint_(hint & 0xf)
    , channels_(ChannelCount(type))
{
    for (std::size_t i = 0; i < channels_.size(); ++i)
    {
        channels_[i] = getDefaultChannelValue(i);
    }
}

XformOp::XformOp(uint8_t encodedOp)
    : type_(kTranslateOperation)
    , hint_(encodedOp & 0xf)
{
    const int type = encodedOp >> 4;
    if (type > kRotateZOperation)
    {
        ABC_THROW("Unknown transform operation code " << int(encodedOp));
    }
    type_ = static_cast<XformOperationType>(type);
    channels_.resize(ChannelCount(type_));
    for (std::size_t i = 0; i < channels_.size(); ++i)
    {
        channels_[i] = getDefaultChannelValue(i);
    }
}

double XformOp::getDefaultChannelValue(std::size_t i) const
{
    if (type_ == kScaleOperation)
    {
        return 1.0;
    }
    if (type_ == kMatrixOperation)
    {
        return (i % 5 == 0) ? 1.0 : 0.0;
    }
    return 0.0;
}

void XformOp::setVector(const V3d& v)
{
    for (std::size_t i = 0; i < 3 && i < channels_.size(); ++i)
    {
        channels_[i] = v[static_cast<int>(i)];
    }
}

V3d XformOp::getVector() const
{
    return channels_.size() >= 3 ? V3d(channels_[0], channels_[1], channels_[2]) : V3d(0.0, 0.0, 0.0);
}

void XformOp::setAxis(const V3d& axis)
{
    if (type_ == kRotateOperation)
    {
        setVector(axis);
    }
}

V3d XformOp::getAxis() const
{
    switch (type_)
    {
    case kRotateOperation:
        return getVector();
    case kRotateXOperation:
        return V3d(1.0, 0.0, 0.0);
    case kRotateYOperation:
        return V3d(0.0, 1.0, 0.0);
    case kRotateZOperation:
        return V3d(0.0, 0.0, 1.0);
    default:
        return V3d(0.0, 0.0, 0.0);
    }
}

void XformOp::setAngle(double degrees)
{
    if (type_ == kRotateOperation)
    {
        channels_[3] = degrees;
    }
    else if (type_ >= kRotateXOperation)
    {
        channels_[0] = degrees;
    }
}

double XformOp::getAngle() const
{
    if (type_ == kRotateOperation)
    {
        return channels_[3];
    }
    return type_ >= kRotateXOperation ? channels_[0] : 0.0;
}

void XformOp::setMatrix(const M44d& m)
{
    if (type_ != kMatrixOperation)
    {
        return;
    }
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            channels_[r * 4 + c] = m[r][c];
        }
    }
}

M44d XformOp::getMatrix() const
{
    M44d m;
    if (type_ == kMatrixOperation)
    {
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 4; ++c)
            {
                m[r][c] = channels_[r * 4 + c];
            }
        }
    }
    return m;
}

M44d XformOp::toMatrix() const
{
    M44d m;
    switch (type_)
    {
    case kScaleOperation:
        m.setScale(getVector());
        break;
    case kTranslateOperation:
        m.setTranslation(getVector());
        break;
    case kMatrixOperation:
        m = getMatrix();
        break;
    default:
    {
        V3d axis = getAxis();
        if (axis.length() > 0.0)
        {
            m.setAxisAngle(axis.normalized(), DegreesToRadians(getAngle()));
        }
        break;
    }
    }
    return m;
}

} // namespace AbcGeom
} // namespace Alembic
