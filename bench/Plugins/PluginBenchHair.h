// The concrete hair of the plug-in layer's benchmarks: a CommonHair with the host operations a host hair class
// supplies, without guides.
#pragma once

#include "Plugins/Hirsuvel/Private/CommonHair.h"

#include <memory>

namespace PluginBenchHair
{

class BenchHair final : public Zantiv::Plugins::Hirsuvel::CommonHair
{
public:
    Zantiv::Hirsuvel::HairBaseSA* CreateNew() const override { return new BenchHair(); }
    float GetPerStrandRotationAngle(int) const override { return 0.0f; }
    void SetPerStrandRotationAngle(int, float) override {}
    Zantiv::Plugins::Hirsuvel::IHair__deprecated* GetGuidesDeprecated() override { return nullptr; }
    void SetGuidesDeprecated(Zantiv::Plugins::Hirsuvel::IHair__deprecated*) override {}
    unsigned GetStrandPointCount(int strandIndex) const override
    {
        int count = 0;
        return GetStrandPointCounts(strandIndex, 1, &count) ? unsigned(count) : 0xFFFFFFFFu;
    }
    void SetVertexCount(int count, bool) override { Zantiv::Hirsuvel::CommonHairSA::SetVertexCount(count); }
    using Zantiv::Plugins::Hirsuvel::HairBase::SetVertexCount;
    Zantiv::Plugins::Hirsuvel::IGuides* GetGuidesInterface() override { return nullptr; }
    unsigned GetMappingChannelCount() const override { return 0; }
    int GetVersion() const override { return 2410; }
    std::shared_ptr<Zantiv::Plugins::Hirsuvel::HairBase> GetGuides() const override { return nullptr; }
    void SetGuides(std::shared_ptr<Zantiv::Plugins::Hirsuvel::HairBase>) override {}
};

} // namespace PluginBenchHair
