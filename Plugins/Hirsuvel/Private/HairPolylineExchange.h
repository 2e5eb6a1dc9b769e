// Copying strand shapes between a hair and a polyline mesh, one strip per strand of the allowed strand groups, in
// the hair's object space. Groom templates store strands this way, and the simulation library hands strands to its
// world geometry and takes the simulated points back.
#pragma once

#include "Geometry/Native/PolylineMesh.h"
#include "Plugins/Hirsuvel/Private/IHair__deprecated.h"
#include "Private/StrandGroupApplicationTester.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

// Replaces the mesh's strips by one strip per allowed strand, in strand order, with the strand's points in object
// space. With lastRealPoint other than -1 a strip keeps the strand's points up to that point and repeats it for
// the rest of the strand's point count. With strand transforms the mesh gets strip root orientations: each strip's
// strand Y axis. The tester (or a local one when null) is set to the hair and the pattern (null or empty: every
// group). A hair object that is not an IHair is reported and leaves the mesh unchanged.
void HairToPolylineMesh(IHair__deprecated& hair, Geometry::PolylineMesh& mesh, int lastRealPoint,
                        const char* groupPattern, Zantiv::Hirsuvel::IStrandGroupApplicationTester* tester);

// Writes strip i back into the i-th allowed strand when their point counts agree (other strips are skipped),
// keeping the points whose place along the strand (point / (count - 1)) lies below fixedRootFraction. Nothing
// happens when the hair has fewer strands than the mesh has strips. Strands with a singular transform, and strips
// reaching past the mesh's vertices, are skipped. The tester is configured as for HairToPolylineMesh.
void PolylineMeshToHair(const Geometry::PolylineMesh& mesh, IHair__deprecated& hair, const char* groupPattern,
                        float fixedRootFraction, Zantiv::Hirsuvel::IStrandGroupApplicationTester* tester);

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
