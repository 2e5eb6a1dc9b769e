// The material palette of a model: materials addressed by an 8-bit index, for callers outside the library that
// refer to materials by a small number. The palette does not own the materials.
#pragma once

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

class IMaterial;

/// Slot order fixed: the host calls it across the library boundary. No destructor slot.
class ISolidMaterialPallette
{
public:
    virtual std::uint8_t GetMaterialCount() = 0;
    /// The material at index, or null when index is not below the count.
    virtual IMaterial* GetMaterial(std::uint8_t index) = 0;
    /// Appends the material (the same one may be added twice) and returns its index. The palette holds at most
    /// 255 materials: a further one is reported and refused, and the answer is 255, which names no material.
    virtual std::uint8_t AddMaterial(IMaterial* material) = 0;

protected:
    ~ISolidMaterialPallette() = default;
};

class SolidMaterialPallette : public ISolidMaterialPallette
{
public:
    static constexpr std::size_t MaximumMaterialCount = 255;

    std::uint8_t GetMaterialCount() override { return static_cast<std::uint8_t>(materials_.size()); }
    IMaterial* GetMaterial(std::uint8_t index) override;
    std::uint8_t AddMaterial(IMaterial* material) override;

private:
    std::vector<IMaterial*> materials_;
};

} // namespace Zantiv::Plugins::Prisk
