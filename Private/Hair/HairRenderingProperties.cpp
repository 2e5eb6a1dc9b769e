#include "Private/Hair/HairRenderingProperties.h"

#include "NativeTools/Assert.h"
#include "Private/Maps/ITextureMapSA.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

void HairRenderingProperties::SetStrandGroup(std::uint16_t group)
{
    strandGroup_ = group;
    strandGroupPattern_ = group == 0 ? std::string() : std::to_string(unsigned(group));
    strandGroupSet_.Parse(strandGroupPattern_);
}

float HairRenderingProperties::SampleRadiusMap(float u, float v) const
{
    if (radiusMap_ == nullptr)
    {
        return 1.0f;
    }
    return radiusMap_->GetSurfaceValue(Vector3(u, v, 0.0f), nullptr);
}

void HairRenderingProperties::SetStrandGroupPattern(const char* pattern)
{
    if (!ZANTIV_CHECK(pattern != nullptr))
    {
        return;
    }
    strandGroupPattern_ = pattern;
    strandGroupSet_.Parse(strandGroupPattern_);
    if (strandGroupPattern_.empty())
    {
        strandGroup_ = 0;
        return;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(strandGroupPattern_.c_str(), &end, 10);
    if (end == strandGroupPattern_.c_str() || errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
    {
        strandGroup_ = std::uint16_t(0xFFFFu);
        return;
    }
    strandGroup_ = std::uint16_t(std::uint32_t(std::int32_t(value)) & 0xFFFFu);
}

} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

const HairRenderingPropertiesContainer::IProperties*
HairRenderingPropertiesContainer::GetPropertiesForGroup(std::uint16_t group) const
{
    for (const Properties& entry : entries_)
    {
        if (entry.GetStrandGroupPattern()[0] == '\0' || entry.GetStrandGroupSet().IsInsideSet(int(group)))
        {
            return &entry;
        }
    }
    return nullptr;
}

const HairRenderingPropertiesContainer::IProperties* HairRenderingPropertiesContainer::GetProperties(int index) const
{
    if (!ZANTIV_CHECK(index >= 0 && index < int(entries_.size())))
    {
        return nullptr;
    }
    return &entries_[std::size_t(index)];
}

HairRenderingPropertiesContainer::Properties&
HairRenderingPropertiesContainer::GetOrAddProperties(const std::string& pattern)
{
    for (Properties& entry : entries_)
    {
        if (pattern == entry.GetStrandGroupPattern())
        {
            return entry;
        }
    }
    entries_.emplace_back();
    entries_.back().SetStrandGroupPattern(pattern.c_str());
    return entries_.back();
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
