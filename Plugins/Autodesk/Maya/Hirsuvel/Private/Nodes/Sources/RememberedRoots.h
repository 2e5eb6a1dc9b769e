// RememberedRoots: the guide roots a guides-from-mesh node keeps in its own storable attributes, so that its guides
// keep their roots while the root settings change (remembered roots), or leave the mesh and come back where they
// were in object space (detached roots). This unit holds the decisions and the hair side of those steps; the node
// moves the arrays between its attributes and these records.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv::Hirsuvel
{
class IHair;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using RootVector3 = ::Zantiv::Hirsuvel::Vector3;

/// What a compute does with the kept roots.
enum class RootCacheMode
{
    Attached, ///< roots on the mesh, remembered or generated
    Reattach, ///< the detached roots go back onto the current mesh
    Detach,   ///< the current roots are stored in object space and the guides emptied
    Detached, ///< nothing to do until the roots are attached again
};

/// The mode and the attribute changes it asks for before the roots are set up.
struct RootCacheDecision
{
    RootCacheMode mode = RootCacheMode::Attached;
    /// Remembering was switched off while detached: detachRoots goes off and the detached roots are dropped.
    bool dropDetachedRoots = false;
    /// Detaching switches remembering on.
    bool switchRememberingOn = false;
    /// Whether the roots are remembered for the rest of the compute.
    bool remember = false;
};

/// The mode from detachRoots, the number of detached roots, rememberRootPositions and whether the latter changed
/// since the last compute. Never fails.
RootCacheDecision ChooseRootCacheMode(bool detach, int detachedCount, bool remember, bool rememberChanged);

/// Remembered roots: one triangle, barycentric coordinate and strand id per guide, and optionally one rotation
/// angle per guide.
struct RememberedRootArrays
{
    std::vector<int> faces;
    std::vector<RootVector3> coordinates;
    std::vector<int> ids;
    std::vector<float> angles;

    /// True when no guide is remembered (neither faces nor coordinates).
    bool IsEmpty() const { return faces.empty() && coordinates.empty(); }
};

/// The roots of the hair's strands: their surface dependencies and ids (0, 1, ... when the hair has none); no
/// angles. Empty for a hair without strands.
RememberedRootArrays CaptureRoots(const ::Zantiv::Hirsuvel::IHair& hair);

/// Replaces the hair's strands by one per remembered root, with its surface position and id, and its angle when
/// the roots carry angles (then switching per-strand angles on). Arrays of different lengths (a damaged scene)
/// give as many guides as all of them have entries, with a Warning; so do angles that do not cover every guide.
/// Answers the number of guides.
int LoadRememberedRoots(::Zantiv::Hirsuvel::IHair& hair, const RememberedRootArrays& roots);

/// The rotation angle about a strand's frame that turns the frame's second axis r towards a stored direction v,
/// about the third axis a: v without its part along a, normalised ((1, 0, 0) when nothing is left), compared with
/// r; negative when a . (r x s) > 0. A NaN cosine counts as 1.
float DirectionToRotationAngle(const RootVector3& thirdAxis, const RootVector3& secondAxis,
                               const RootVector3& direction);

/// Detached roots: the object-space root point and the frame's second axis of every strand.
struct DetachedRoots
{
    std::vector<RootVector3> positions;
    std::vector<RootVector3> directions;
};

/// The detached roots of the hair's strands. Strands whose point or transform cannot be read keep the origin and
/// the transform's default.
DetachedRoots CaptureDetachedRoots(const ::Zantiv::Hirsuvel::IHair& hair);

/// Sets every strand's rotation angle so that its frame turns back towards its stored direction, switching
/// per-strand angles on, and answers the angles (one per strand). Strands without a stored direction (a short
/// list, reported with a Warning) get angle 0.
std::vector<float> ApplyDetachedDirections(::Zantiv::Hirsuvel::IHair& hair, const std::vector<RootVector3>& directions);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
