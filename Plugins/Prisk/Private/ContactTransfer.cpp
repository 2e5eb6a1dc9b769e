// Contact transfer.
#include "Plugins/Prisk/Private/ContactTransfer.h"

#include "Geometry/Native/SurfaceBitmap.h"
#include "NativeTools/Assert.h"

namespace Zantiv::Plugins::Prisk
{

using namespace Geometry;

namespace
{

bool IsIntegerBitmap(const IMap* map)
{
    return map != nullptr && map->GetType() == MapStructureType_Surface && map->GetDataType() == MapDataType_Integer;
}

} // namespace

IMaterialProcessor* ContactTransfer::Descriptor::CreateMaterialProcessor()
{
    return new ContactTransfer();
}

void ContactTransfer::Descriptor::GetInputMapTypes(std::vector<std::int32_t>& mapTypes)
{
    mapTypes.insert(mapTypes.end(), {5, 1, 4, 3, 2, 9});
}

void ContactTransfer::Descriptor::GetOutputMapTypes(std::vector<std::int32_t>& mapTypes)
{
    mapTypes.insert(mapTypes.end(), {1, 4});
}

void ContactTransfer::Process(double, const IMap* const* inputs, IMap* const* outputs, void*)
{
    if (!ZANTIV_CHECK(inputs != nullptr && outputs != nullptr))
    {
        return;
    }
    // Only the concrete bitmap knows its size; contact maps are made by this library.
    const auto* contacts = dynamic_cast<const SurfaceBitmap<std::int32_t>*>(inputs[3]);
    IMap* const transferred = outputs[0];
    IMap* const contactIds = outputs[1];
    if (!ZANTIV_CHECK(contacts != nullptr) || !ZANTIV_CHECK(IsIntegerBitmap(transferred)) ||
        !ZANTIV_CHECK(IsIntegerBitmap(contactIds)) ||
        !ZANTIV_CHECK(transferred->GetComponentCount() <= contacts->GetComponentCount()) ||
        !ZANTIV_CHECK(contactIds->GetComponentCount() <= 1))
    {
        return;
    }
    const std::int32_t width = contacts->GetWidth();
    const std::int32_t height = contacts->GetHeight();
    if (!ZANTIV_CHECK(width > 1 && height > 1))
    {
        return;
    }
    auto& source = const_cast<SurfaceBitmap<std::int32_t>&>(*contacts);
    auto& target = static_cast<ISurfaceMap<std::int32_t>&>(*transferred);
    auto& ids = static_cast<ISurfaceMap<std::int32_t>&>(*contactIds);
    for (std::int32_t row = 0; row < height; ++row)
    {
        for (std::int32_t column = 0; column < width; ++column)
        {
            const std::int32_t pixel[2] = {column, row};
            const Vector2 uv = source.GetTextureCoordinate(pixel);
            const std::int32_t* value = source.GetValue(uv);
            if (value != nullptr && value[0] != 0)
            {
                target.SetValue(uv, value);
                ids.SetValue(uv, value);
            }
        }
    }
}

} // namespace Zantiv::Plugins::Prisk
