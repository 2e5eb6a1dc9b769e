// HairData: the Maya data type that carries hair from node to node and stores it in scene files. It holds one Hair
// through a shared pointer, so several data objects and node caches can hold the same hair; it hands the hair out
// through IHairContainer and as interface handles that keep it alive, and reports the hair's memory.
//
// Scene forms: ASCII is the format version 1 followed by the hair's chunks as an argument list ("-b" id, payload
// pieces, "-e"); binary is the hair's chunks alone.
#pragma once

#include "NativeTools/IActiveComponent.h"
#include "NativeTools/IInterfaceProvider.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Hirsuvel/Private/IHairContainer.h"

#include <maya/MPxGeometryData.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairData : public MPxGeometryData,
                 public Zantiv::Plugins::Hirsuvel::IHairContainer,
                 public Zantiv::IInterfaceProvider,
                 public Zantiv::Profile::IActiveComponent
{
public:
    static constexpr unsigned TypeNumber = 1;
    static const MString TypeName;
    // Interface ids GetInterface serves: the held hair as IHair and as the older interface.
    static constexpr std::uint32_t InterfaceId_IHair = 0x100103;
    static constexpr std::uint32_t InterfaceId_IHair__deprecated = 0x100101;

    /// A new data object holding a new empty hair.
    static void* Create();

    HairData();
    /// Holds a new hair copied from the other data's hair (arrays shared, a new instance number).
    HairData(const HairData& other);
    HairData& operator=(const HairData&) = delete;
    ~HairData() override;

    /// Argument 0 is the format version (1), then the hair's chunks. Fails silently when argument 0 is no integer,
    /// with the warning "Unsupported Hair ASCII version <n>" for another version, and when a chunk cannot be
    /// loaded. lastParsedElement becomes the last argument read.
    MStatus readASCII(const MArgList& arguments, unsigned& lastParsedElement) override;
    /// The hair's chunks (length bytes). Fails when the bytes cannot be read or a chunk cannot be loaded.
    MStatus readBinary(std::istream& in, unsigned length) override;
    /// "1 " and the hair's chunks as text. Fails when the hair cannot be saved or the stream reports an error.
    MStatus writeASCII(std::ostream& out) override;
    /// The hair's chunks. Fails when the hair cannot be saved or the stream reports an error.
    MStatus writeBinary(std::ostream& out) override;
    /// Assigns the source's hair into this data's hair (arrays shared, this hair's instance number kept); other
    /// data types are ignored.
    void copy(const MPxData& source) override;
    MTypeId typeId() const override;
    MString name() const override;
    /// No component iterators.
    MPxGeometryIterator* iterator(MObjectArray& components, MObject& component, bool useComponents) override;
    MPxGeometryIterator* iterator(MObjectArray& components, MObject& component, bool useComponents,
                                  bool world) const override;

    /// Assigns the hair's contents into the held hair (its instance number kept).
    virtual void SetHairContents(const Hair& hair);
    /// Answers true.
    virtual bool ReservedQuery();
    /// Holds a new plain hair instead of the current one.
    virtual void ResetHair();

    /// Holds the given hair (shared with whoever else holds it); null empties the data.
    void SetHair(std::shared_ptr<Hair> hair) { hair_ = std::move(hair); }
    const std::shared_ptr<Hair>& GetHairPointer() const { return hair_; }

    /// IHairContainer: the held hair, or null.
    Zantiv::Plugins::Hirsuvel::IHair__deprecated* GetHair() override { return hair_.get(); }

    /// A handle on the held hair as IHair (0x100103) or the older interface (0x100101) that keeps the hair alive;
    /// an empty handle for other ids or when no hair is held. The name is not looked at.
    Zantiv::InterfaceHandle GetInterface(const char* name, std::uint32_t id) override;

    /// Counter 2: the held hair's memory, divided among the hair's holders (context null) or counted once per
    /// hair through a MemoryUsageRegistry (context); -1 for other counters or without a hair.
    std::int64_t GetValue(std::int32_t id, void* context) override;

protected:
    std::shared_ptr<Hair> hair_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
