// The material palette.
#include "Plugins/Prisk/Private/SolidMaterialPallette.h"

#include "NativeTools/Assert.h"

namespace Zantiv::Plugins::Prisk
{

IMaterial* SolidMaterialPallette::GetMaterial(std::uint8_t index)
{
    return index < materials_.size() ? materials_[index] : nullptr;
}

std::uint8_t SolidMaterialPallette::AddMaterial(IMaterial* material)
{
    if (!ZANTIV_CHECK(materials_.size() < MaximumMaterialCount))
    {
        return static_cast<std::uint8_t>(MaximumMaterialCount);
    }
    materials_.push_back(material);
    return static_cast<std::uint8_t>(GetMaterialCount() - 1);
}

} // namespace Zantiv::Plugins::Prisk
