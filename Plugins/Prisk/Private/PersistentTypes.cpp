// Registration of the persistent recordings.
#include "Plugins/Prisk/Private/PersistentTypes.h"

#include "Geometry/Native/RegularDiscreetParticlesFunction1.h"
#include "Geometry/Native/RegularDiscreetPerElementMapFunction1.h"
#include "Geometry/Native/RegularDiscreetPolygonMeshFunction1.h"
#include "Geometry/Native/RegularDiscreetPolylineMeshFunction1.h"

namespace Zantiv::Plugins::Prisk
{

void RegisterPersistentTypes()
{
    static const bool registered = []
    {
        Geometry::RegularDiscreetFloatMapFunction1::Register();
        Geometry::RegularDiscreetIntegerMapFunction1::Register();
        Geometry::RegularDiscreetParticlesFunction1::Register();
        Geometry::RegularDiscreetPolygonMeshFunction1::Register();
        Geometry::RegularDiscreetPolylineMeshFunction1::Register();
        return true;
    }();
    (void)registered;
}

} // namespace Zantiv::Plugins::Prisk
