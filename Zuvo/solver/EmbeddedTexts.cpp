#include "Zuvo/solver/EmbeddedTexts.h"

namespace Zantiv
{
namespace Zuvo
{

std::string GetCollisionProgramText()
{
    using namespace EmbeddedTexts;
    std::string text;
    for (const char* part : {CollisionDeclarationsText, CapsuleContactText, SegmentDistanceText, CollisionPairsText,
                             PrefixScanText, SpatialGridText})
    {
        text += part;
        text += '\n';
    }
    return text;
}

} // namespace Zuvo
} // namespace Zantiv
