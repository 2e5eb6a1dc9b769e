// The rendering properties of hair that no render-settings node describes: enabled, strand group 0, radius 0.5,
// no radius map, curve or channel; and the container that answers that one record for every group and index.
// Renderer bridges receive the container when a hair shape has no render settings; it exists once per process
// and is never freed by them.
#pragma once

#include "Private/Hair/HairRenderingProperties.h"

namespace Zantiv::Plugins::Hirsuvel
{

/// Immutable: every setter ignores its argument.
class DefaultHairRenderingProperties final : public Zantiv::Hirsuvel::IHairRenderingProperties2
{
public:
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    std::uint16_t GetStrandGroup() const override { return 0; }
    void SetStrandGroup(std::uint16_t) override {}
    float GetRadius() const override { return 0.5f; }
    void SetRadius(float) override {}
    Zantiv::Hirsuvel::ITextureMapSA* GetRadiusMap() const override { return nullptr; }
    void SetRadiusMap(Zantiv::Hirsuvel::ITextureMapSA*) override {}
    std::int32_t GetRadiusChannel() const override { return 0; }
    void SetRadiusChannel(std::int32_t) override {}
    Zantiv::Hirsuvel::IFunction<float, float>* GetRadiusCurve() const override { return nullptr; }
    void SetRadiusCurve(Zantiv::Hirsuvel::IFunction<float, float>*) override {}
    bool GetReservedFlag() const override { return true; }
    void SetReservedFlag(bool) override {}
    float GetReservedValue() const override { return 1.0f; }
    void SetReservedValue(float) override {}
    std::int32_t GetReservedInt() const override { return 0; }
    void SetReservedInt(std::int32_t) override {}
    float SampleRadiusMap(float, float) const override { return 1.0f; }
    const char* GetStrandGroupPattern() const override { return ""; }
    void SetStrandGroupPattern(const char*) override {}
    virtual ~DefaultHairRenderingProperties() = default;
};

/// One record, the default one, whatever the group or index.
class DefaultHairRenderingPropertiesContainer final : public Zantiv::Hirsuvel::IHairRenderingPropertiesContainer2
{
public:
    /// The process's one instance, made on first use (thread-safe) and kept until the process ends.
    static const DefaultHairRenderingPropertiesContainer& Get();

    const Zantiv::Hirsuvel::IHairRenderingProperties2* GetPropertiesForGroup(std::uint16_t) const override
    {
        return &properties_;
    }
    int GetCount() const override { return 1; }
    const Zantiv::Hirsuvel::IHairRenderingProperties2* GetProperties(int) const override { return &properties_; }
    const Zantiv::Hirsuvel::IHairRenderingProperties2* GetDefaultProperties() const override { return &properties_; }

private:
    DefaultHairRenderingPropertiesContainer() = default;

    DefaultHairRenderingProperties properties_;
};

} // namespace Zantiv::Plugins::Hirsuvel
