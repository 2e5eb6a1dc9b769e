// Rendering properties as Maya data.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const MString RenderSettingsData::TypeName("RenderSettingsData");

void* RenderSettingsData::Create()
{
    return new RenderSettingsData();
}

RenderSettingsData::~RenderSettingsData() = default;

MStatus RenderSettingsData::readBinary(std::istream&, unsigned)
{
    return MS::kSuccess;
}

MStatus RenderSettingsData::writeASCII(std::ostream&)
{
    return MS::kSuccess;
}

MStatus RenderSettingsData::writeBinary(std::ostream&)
{
    return MS::kSuccess;
}

void RenderSettingsData::copy(const MPxData& source)
{
    const auto* other = dynamic_cast<const RenderSettingsData*>(&source);
    if (other != nullptr && other != this)
    {
        CopyProperties(other->container_);
    }
}

MTypeId RenderSettingsData::typeId() const
{
    return GetMTypeId<RenderSettingsData>();
}

MString RenderSettingsData::name() const
{
    return TypeName;
}

const Zantiv::Hirsuvel::IHairRenderingProperties2* RenderSettingsData::GetPropertiesForGroup(std::uint16_t group) const
{
    return container_.GetPropertiesForGroup(group);
}

int RenderSettingsData::GetCount() const
{
    return container_.GetCount();
}

const Zantiv::Hirsuvel::IHairRenderingProperties2* RenderSettingsData::GetProperties(int index) const
{
    return container_.GetProperties(index);
}

const Zantiv::Hirsuvel::IHairRenderingProperties2* RenderSettingsData::GetDefaultProperties() const
{
    return &defaultProperties_;
}

void RenderSettingsData::CopyProperties(const Plugins::Hirsuvel::HairRenderingPropertiesContainer& source)
{
    if (&source != &container_)
    {
        container_ = source;
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
