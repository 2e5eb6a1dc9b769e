// The Maya data type that carries the hair's rendering properties (one record per strand-group pattern and a
// default record) along an operator stack. It lives only in the dependency graph: scene files hold none of it.
#pragma once

#include "Private/Hair/HairRenderingProperties.h"

#include <maya/MPxGeometryData.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class RenderSettingsData : public MPxGeometryData, public Zantiv::Hirsuvel::IHairRenderingPropertiesContainer2
{
public:
    static constexpr unsigned TypeNumber = 9;
    static const MString TypeName;
    /// A new, empty data object (no records).
    static void* Create();

    RenderSettingsData() = default;
    ~RenderSettingsData() override;

    /// Nothing is read or written: these succeed and transfer nothing.
    MStatus readBinary(std::istream& in, unsigned length) override;
    MStatus writeASCII(std::ostream& out) override;
    MStatus writeBinary(std::ostream& out) override;
    /// Copies the source's records and its default record into this data's container (copying onto itself changes
    /// nothing); the data's own default record stays as it is.
    void copy(const MPxData& source) override;
    MTypeId typeId() const override;
    MString name() const override;

    const Zantiv::Hirsuvel::IHairRenderingProperties2* GetPropertiesForGroup(std::uint16_t group) const override;
    int GetCount() const override;
    const Zantiv::Hirsuvel::IHairRenderingProperties2* GetProperties(int index) const override;
    /// The data's own default record (default-constructed), not the container's.
    const Zantiv::Hirsuvel::IHairRenderingProperties2* GetDefaultProperties() const override;

    /// The records, for reading and editing in place.
    Plugins::Hirsuvel::HairRenderingPropertiesContainer& GetProperties() { return container_; }
    const Plugins::Hirsuvel::HairRenderingPropertiesContainer& GetProperties() const { return container_; }
    /// Copies the records and the default record of source into the container.
    void CopyProperties(const Plugins::Hirsuvel::HairRenderingPropertiesContainer& source);

private:
    Plugins::Hirsuvel::HairRenderingPropertiesContainer container_;
    const Zantiv::Hirsuvel::HairRenderingProperties defaultProperties_{};
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
