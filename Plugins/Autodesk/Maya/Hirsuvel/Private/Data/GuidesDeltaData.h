// The Maya data type that carries one recorded guide edit as an attribute value: the edit-guides shape keeps its
// input and output edits in attributes of this type and scene files store them in text or binary form.
#pragma once

#include "NativeTools/IActiveComponent.h"
#include "Private/GuideEditing/GuidesDelta.h"

#include <maya/MPxGeometryData.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesDeltaData : public MPxGeometryData, public Zantiv::Profile::IActiveComponent
{
public:
    static constexpr unsigned TypeNumber = 4;
    static const MString TypeName;
    /// A new data object holding an empty edit.
    static void* Create();

    GuidesDeltaData() = default;
    ~GuidesDeltaData() override;

    /// Argument 0 is an integer (not used), then the edit's text form. Fails, reading nothing, when argument 0 is
    /// not an integer or a value of the edit cannot be used; otherwise lastParsedElement moves past the last
    /// argument read.
    MStatus readASCII(const MArgList& arguments, unsigned& lastParsedElement) override;
    /// The edit's chunks (length bytes). Fails when the bytes cannot be read or are damaged; the edit is then left
    /// as it was.
    MStatus readBinary(std::istream& in, unsigned length) override;
    /// "1 " and the edit's text form with every part. Fails when the stream reports an error.
    MStatus writeASCII(std::ostream& out) override;
    /// The edit's chunks. Fails when the stream reports an error.
    MStatus writeBinary(std::ostream& out) override;
    /// The edit becomes a copy of the source's (other data types are ignored).
    void copy(const MPxData& source) override;
    MTypeId typeId() const override;
    MString name() const override;

    /// The bytes the edit holds for the memory counter; -1 for every other counter.
    std::int64_t GetValue(std::int32_t id, void* context) override;

    /// The held edit; callers edit it in place.
    Zantiv::Hirsuvel::GuidesDelta& GetDelta() { return delta_; }
    const Zantiv::Hirsuvel::GuidesDelta& GetDelta() const { return delta_; }
    /// Copies every part of delta into the held edit.
    void SetDelta(const Zantiv::Hirsuvel::GuidesDelta& delta) { delta_ = delta; }

private:
    Zantiv::Hirsuvel::GuidesDelta delta_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
