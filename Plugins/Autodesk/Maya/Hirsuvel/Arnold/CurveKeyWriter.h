// Writing one motion key of a curves node strand by strand, as the translator lays it out: per strand (for a
// non-linear basis) a copy of its first point, its points, a copy of its last point; its widths as radii; and for
// oriented curves, per element the X axis of a frame that follows the strand from its up vector.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <ai.h>

#include <vector>

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class CurveKeyWriter
{
public:
    /// Writes into key `key` of points and orientations (may be null) and into radius, strands in the order given,
    /// from their first elements on.
    CurveKeyWriter(const ::Zantiv::Hirsuvel::IHair& hair, bool linear, unsigned int key, AtArray* points,
                   AtArray* radius, AtArray* orientations);

    /// Appends the strand of n points whose first vertex is given. Points that cannot be read are written as the
    /// origin (with an error message); widths that cannot be read as 0.5.
    void WriteStrand(int strand, int n, int firstVertex);

private:
    /// The strand's up vector: its frame's Y axis, turned about the frame's Z axis by its rotation angle less a
    /// quarter turn when the hair has rotation angles.
    ::Zantiv::Hirsuvel::Vector3 UpVector(int strand) const;
    void ReadStrand(int strand, int n, int firstVertex);
    void WriteElement(const ::Zantiv::Hirsuvel::Vector3& point, const ::Zantiv::Hirsuvel::Vector3* axis);

    const ::Zantiv::Hirsuvel::IHair& hair_;
    bool linear_;
    AtArray* points_;
    AtArray* radius_;
    AtArray* orientations_;
    /// The element of the next output position and the next radius.
    std::uint32_t element_;
    std::uint32_t radiusIndex_ = 0;
    std::vector<::Zantiv::Hirsuvel::Vector3> strandPoints_;
    std::vector<float> widths_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
