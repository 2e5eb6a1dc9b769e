// Matching the strands of a hair to recorded reference strands by their roots: reference root points (or per-strand
// texture coordinates) are recorded once, and for every strand of another hair the nearest recorded one is found and
// handed, block by block, to a function of the caller.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/IHair.h"

#include <tbb/concurrent_vector.h>

#include <vector>

namespace Zantiv::Hirsuvel
{

class RootPositionRemapper
{
public:
    /// Receives one block of matches: the caller's context (untouched), the hair being matched, the block's first
    /// and end positions (in the strand list, or strand indices without one), the block's matches (element i -
    /// first is the recorded index nearest to block element i) and the strand list or null. Called from several
    /// threads at once while parallel loops are enabled; it must then touch only its own block's data.
    using MatchCallback = void (*)(void* context, IHair& hair, int first, int end, Span<const int> matches,
                                   const tbb::concurrent_vector<int>* strandIndices);

    /// Replaces the recorded data: with captureRoots, one object-space root point per strand (a strand without
    /// points records (0, 0, 0)); with a textureChannel other than -1, the per-strand texture coordinates of that
    /// channel. Returns false with nothing recorded when the channel fails the check "textureChannel == -1 ||
    /// textureChannel < hair.GetTextureCoordinateChannelCount()" (reported), is below -1, or cannot be read.
    bool CaptureHairPositions(const IHair& hair, bool captureRoots, int textureChannel);

    /// Matches the strands of hair (only those of strandIndices, in list order, when given) to the recorded roots:
    /// by root position when rootPositions is not empty (textureChannel is then ignored), otherwise by the
    /// per-strand texture coordinates of textureChannel against rootTextureCoordinates. A strand whose root or
    /// texture coordinate cannot be read or is not a number, and a listed index outside the hair, match recorded
    /// index 0. Returns false without calling match in texture mode when textureChannel is -1, fails the channel
    /// check (reported), cannot be read, or nothing was recorded; also false when match throws (logged once).
    bool ApplyPositions(void* context, IHair& hair, MatchCallback match, int textureChannel,
                        const tbb::concurrent_vector<int>* strandIndices) const;

    /// Object-space root point per recorded strand; may be filled by the caller instead of CaptureHairPositions.
    std::vector<Vector3> rootPositions;
    /// Per-strand texture coordinate (u, v, w) per recorded strand.
    std::vector<Vector3> rootTextureCoordinates;
};

} // namespace Zantiv::Hirsuvel
