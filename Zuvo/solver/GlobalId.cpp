#include "Zuvo/solver/GlobalId.h"

#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

Zuvo_GlobalId MakeGlobalId(std::uint32_t localId, std::uint32_t engineId)
{
    if (localId > ZUVO_LOCAL_ID_MASK || engineId > 3)
    {
        throw std::runtime_error("Local id or solver id exceeds available range.");
    }
    return localId | engineId << ZUVO_ENGINE_ID_SHIFT;
}

std::uint32_t GetConstraintParticleCount(std::int32_t type)
{
    switch (type)
    {
    case ConstraintType_PBD_BendTwist:
    case ConstraintType_XPBD_BendTwist:
    case ConstraintType_PBD_ShapeMatching:
    case ConstraintType_PBD_ElastonShapeMatching:
        return 4;
    case ConstraintType_PBD_Bending:
    case ConstraintType_PBD_StretchShear:
    case ConstraintType_XPBD_Bending:
    case ConstraintType_XPBD_StretchShear:
    case ConstraintType_PBD_ElastonStretchShear:
    case ConstraintType_XPBD_ElastonStretchShear:
        return 3;
    default:
        return 2;
    }
}

} // namespace Zuvo
} // namespace Zantiv
