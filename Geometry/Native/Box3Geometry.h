// The box collider shape of the simulation library: an axis-aligned box in object space, all zero when made.
#pragma once

#include "Geometry/Native/IGeometry.h"

namespace Zantiv::Geometry
{

class Box3Geometry final : public IGeometry
{
public:
    Box3Geometry()
        : box_(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f))
    {
    }

    UniqueHandle<IGeometry> Clone() const override;
    GeometryType GetType() const override { return GeometryType_Box3; }
    /// The box itself.
    Box<3, float> GetBoundingBox() const override { return box_; }

    /// Sets the box; the corners are taken as given.
    void SetBox(const Box<3, float>& box) { box_ = box; }

private:
    Box<3, float> box_;
};

} // namespace Zantiv::Geometry
