// Small helpers shared by the strand operators: the random key of a strand, the narrow form of a strand-group
// pattern, the one-time unsharing of copy-on-write arrays before a parallel loop writes them, and the check of a
// channel choice against the hair and mesh at hand.
#pragma once

#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/Utilities.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// The position at which a strand draws its random values: its id when the hair has ids and the id can be read,
// else its index. Never fails.
unsigned GetStrandRandomKey(const IHair& hair, int strand);

// The narrow form of a strand-group pattern (characters above 255 become 255); an absent text gives "".
std::string ToNarrowPattern(const wchar_t* pattern);

// Makes the hair's vertex array the hair's own before a parallel loop writes strand points (a shared
// copy-on-write array must not be cloned while other threads read it): vertex 0 is read and written back in the
// stored space. Nothing for a hair without vertices.
void PrepareVerticesForWriting(IHair& hair);
// The same for the widths (vertex 0) and the per-strand rotation angles (strand 0), when the hair has them.
void PrepareWidthsForWriting(IHair& hair);
void PrepareRotationAnglesForWriting(IHair& hair);

// Whether a channel choice can give values for this hair and mesh: a per-strand or per-vertex channel that the
// hair has, or a mesh colour set that the mesh has, on a hair with surface positions. None (type -1) is usable
// as "no channel". When it is not usable, reason receives a short explanation.
bool IsChannelUsable(const StrandChannelSelector& selector, const IHair& hair, const IPolygonMeshSA* mesh,
                     std::string& reason);

// The per-point frames of a strand from its points in strand space, as the hair computes its vertex frames (the
// hair's up vector for the strand, or the fixed up vector when the hair asks for it), without writing the hair's
// frame array. count frames are written.
void ComputeStrandSpaceFrames(const HairBaseSA& hair, int strand, const IPolygonMeshSA* mesh, const Vector3* points,
                              int count, StrandTransform* frames);

// The hair as the hair base class, or null when it is another implementation.
const HairBaseSA* AsHairBase(const IHair& hair);
HairBaseSA* AsHairBase(IHair& hair);

} // namespace Hirsuvel
} // namespace Zantiv
