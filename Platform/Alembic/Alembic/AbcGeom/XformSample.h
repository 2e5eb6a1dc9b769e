// One sample of a transform: an ordered stack of operations with their values, and whether it composes with the
// parent's transform.
#pragma once

#include "Alembic/AbcGeom/XformOp.h"

namespace Alembic
{
namespace AbcGeom
{

class XformSample
{
public:
    XformSample() = default;

    // Appends an operation with its values; returns its index.
    std::size_t addOp(const XformOp& op);
    std::size_t addOp(XformOp op, const V3d& value);
    std::size_t addOp(XformOp op, double value);
    std::size_t addOp(XformOp op, const M44d& value);

    std::size_t getNumOps() const { return ops_.size(); }
    std::size_t getNumOpChannels() const;
    // Throws Util::Exception for an index out of range.
    const XformOp& getOp(std::size_t i) const;
    XformOp& operator[](std::size_t i) { return ops_.at(i); }
    const std::vector<XformOp>& getOps() const { return ops_; }

    // Each setter updates the first operation of its kind, or appends one.
    void setTranslation(const V3d& t);
    void setScale(const V3d& s);
    // Rotation about an axis by an angle in degrees.
    void setRotation(const V3d& axis, double degrees);
    void setXRotation(double degrees);
    void setYRotation(double degrees);
    void setZRotation(double degrees);
    void setMatrix(const M44d& m);

    // The composed matrix: the operations apply to a point last to first (p' = p * M); identity without operations.
    M44d getMatrix() const;
    V3d getTranslation() const { return getMatrix().translation(); }

    void setInheritsXforms(bool inherits) { inherits_ = inherits; }
    bool getInheritsXforms() const { return inherits_; }

    // True when both samples have the same operation types and hints in the same order.
    bool isTopologyEqual(const XformSample& other) const;

    void reset()
    {
        ops_.clear();
        inherits_ = true;
    }

private:
    XformOp& findOrAdd(XformOperationType type, uint8_t hint);

    std::vector<XformOp> ops_;
    bool inherits_ = true;
};

} // namespace AbcGeom
} // namespace Alembic
