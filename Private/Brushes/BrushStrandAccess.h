// Small helpers the brushes share: the inverse of a frame, a strand's points read whole, a polyline's length.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

namespace Brushes
{

// The exact inverse of an affine frame (general, not only rigid).
StrandTransform InverseTransform(const StrandTransform& transform);

// A strand's points in a coordinate space; false (and no points) when the hair cannot give them.
bool ReadStrandPoints(const IHair& hair, int strand, int space, std::vector<Vector3>& points);

// The strand's strand-to-object transform; the identity when the hair cannot give it.
StrandTransform ReadStrandTransform(const IHair& hair, int strand);

// The sum of the segment lengths.
float PolylineLength(const std::vector<Vector3>& points);

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
