#include "Alembic/AbcGeom/XformSample.h"

namespace Alembic
{
namespace AbcGeom
{

std::size_t XformSample::addOp(const XformOp& op)
{
    ops_.push_back(op);
    return ops_.size() - 1;
}

std::size_t XformSample::addOp(XformOp op, const V3d& value)
{
    if (op.getType() == kRotateOperation)
    {
        op.setAxis(value);
    }
    else
    {
        op.setVector(value);
    }
    return addOp(op);
}

std::size_t XformSample::addOp(XformOp op, double value)
{
    op.setAngle(value);
    return addOp(op);
}

std::size_t XformSample::addOp(XformOp op, const M44d& value)
{
    op.setMatrix(value);
    return addOp(op);
}

std::size_t XformSample::getNumOpChannels() const
{
    std::size_t n = 0;
    for (const XformOp& op : ops_)
    {
        n += op.getNumChannels();
    }
    return n;
}

const XformOp& XformSample::getOp(std::size_t i) const
{
    if (i >= ops_.size())
    {
        ABC_THROW("Transform operation index " << i << " is out of range (" << ops_.size() << " operations)");
    }
    return ops_[i];
}

XformOp& XformSample::findOrAdd(XformOperationType type, uint8_t hint)
{
    for (XformOp& op : ops_)
    {
        if (op.getType() == type)
        {
            return op;
        }
    }
    ops_.emplace_back(type, hint);
    return ops_.back();
}

void XformSample::setTranslation(const V3d& t)
{
    findOrAdd(kTranslateOperation, kTranslateHint).setVector(t);
}

void XformSample::setScale(const V3d& s)
{
    findOrAdd(kScaleOperation, kScaleHint).setVector(s);
}

void XformSample::setRotation(const V3d& axis, double degrees)
{
    XformOp& op = findOrAdd(kRotateOperation, kRotateHint);
    op.setAxis(axis);
    op.setAngle(degrees);
}

void XformSample::setXRotation(double degrees)
{
    findOrAdd(kRotateXOperation, kRotateHint).setAngle(degrees);
}

void XformSample::setYRotation(double degrees)
{
    findOrAdd(kRotateYOperation, kRotateHint).setAngle(degrees);
}

void XformSample::setZRotation(double degrees)
{
    findOrAdd(kRotateZOperation, kRotateHint).setAngle(degrees);
}

void XformSample::setMatrix(const M44d& m)
{
    findOrAdd(kMatrixOperation, kMatrixHint).setMatrix(m);
}

M44d XformSample::getMatrix() const
{
    M44d result;
    for (const XformOp& op : ops_)
    {
        result = op.toMatrix() * result;
    }
    return result;
}

bool XformSample::isTopologyEqual(const XformSample& other) const
{
    if (ops_.size() != other.ops_.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < ops_.size(); ++i)
    {
        if (ops_[i].getOpEncoding() != other.ops_[i].getOpEncoding())
        {
            return false;
        }
    }
    return true;
}

} // namespace AbcGeom
} // namespace Alembic
