// One unordered pair of a model's world geometries and what is known of their contact.
#pragma once

#include "Geometry/Native/Matrix.h"

namespace Zantiv::Plugins::Prisk
{

class IWorldGeometry;

struct ContactPair
{
    /// The geometry of the lower index in the model's active list.
    IWorldGeometry* first = nullptr;
    IWorldGeometry* second = nullptr;
    /// Where they touch; set by whoever detects the contact.
    Geometry::Vector3 position{0.0f, 0.0f, 0.0f};
    /// Free for the detector's use; the library neither reads nor writes it.
    Geometry::Vector3 reserved{0.0f, 0.0f, 0.0f};
    bool isInContact = false;
};

} // namespace Zantiv::Plugins::Prisk
