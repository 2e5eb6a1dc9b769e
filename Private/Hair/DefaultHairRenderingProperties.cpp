// The process-wide default rendering properties.
#include "Private/Hair/DefaultHairRenderingProperties.h"

namespace Zantiv::Plugins::Hirsuvel
{

const DefaultHairRenderingPropertiesContainer& DefaultHairRenderingPropertiesContainer::Get()
{
    static const DefaultHairRenderingPropertiesContainer container;
    return container;
}

} // namespace Zantiv::Plugins::Hirsuvel
