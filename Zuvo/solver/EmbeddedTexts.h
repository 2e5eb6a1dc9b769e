// The texts the library carries for OpenCL: the basic-types text put ahead of user kernels, and the six texts of
// the collision program in the order they are concatenated.
#pragma once

#include <string>

namespace Zantiv
{
namespace Zuvo
{
namespace EmbeddedTexts
{

extern const char ZuvoBasicTypesText[];
extern const char CollisionDeclarationsText[];
extern const char CapsuleContactText[];
extern const char SegmentDistanceText[];
extern const char CollisionPairsText[];
extern const char PrefixScanText[];
extern const char SpatialGridText[];

} // namespace EmbeddedTexts

/// The basic-types text (include guard ZUVO_BASIC_TYPES_H).
inline const char* GetBasicTypesText()
{
    return EmbeddedTexts::ZuvoBasicTypesText;
}

/// Declarations, capsule contact, segment distance, pairs, prefix sum, grid.
std::string GetCollisionProgramText();

} // namespace Zuvo
} // namespace Zantiv
