// GuidesData: the Maya data type that carries guides; a HairData whose new hair starts with the guide defaults
// (one root channel named "Selection").
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesData : public HairData
{
public:
    static constexpr unsigned TypeNumber = 3;
    static const MString TypeName;

    /// A new data object holding new empty guides.
    static void* Create();

    GuidesData();
    ~GuidesData() override;

    MTypeId typeId() const override;
    MString name() const override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
