// Whether a strand faces away from the active view: its first segment, turned into view space by the shape's
// inclusive matrix and the view's model-view matrix, points away from the camera. Used by strand picking when the
// edit-guides shape ignores back-facing strands.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MMatrix.h>

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class BackFacingStrandTest
{
public:
    /// Takes the transform of the shape at path into the active view; the test is on from then on.
    void Prepare(const MDagPath& path);
    bool IsOn() const { return on_; }
    /// True when the test is on and the direction from the strand's first to its second point (object space,
    /// normalised, rotated into view space) has a z below 0. A strand of fewer than two points never faces away.
    bool IsBackFacing(const Zantiv::Hirsuvel::IHair& hair, int strand) const;

private:
    bool on_ = false;
    MMatrix objectToView_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
