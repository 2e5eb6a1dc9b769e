// Guides as Maya data.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const MString GuidesData::TypeName("GuidesData");

void* GuidesData::Create()
{
    return new GuidesData();
}

GuidesData::GuidesData()
{
    hair_->InitializeAsGuides();
}

GuidesData::~GuidesData() = default;

MTypeId GuidesData::typeId() const
{
    return GetMTypeId<GuidesData>();
}

MString GuidesData::name() const
{
    return TypeName;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
