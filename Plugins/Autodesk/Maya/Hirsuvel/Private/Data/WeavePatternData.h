// WeavePatternData: the Maya data type that hands a weave-pattern node's pattern to the weavers connected to it.
// It carries the pattern by reference, in memory only: scene files hold no payload, and the weavers receive their
// patterns again when the pattern nodes evaluate after a scene is opened.
#pragma once

#include <maya/MPxData.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <memory>

namespace Zantiv::Hirsuvel
{
class WeavePattern;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Copies are shallow: every copy shares the one pattern object, so a recompute of the producing node (which
/// refills its pattern in place) is seen through all of them. The data shares ownership of the pattern, so a
/// weaver holding the data keeps a valid pattern after the producing node is deleted.
class WeavePatternData : public MPxData
{
public:
    static constexpr unsigned TypeNumber = 57;
    static const MString TypeName;

    /// A new data object without a pattern.
    static void* Create();

    WeavePatternData() = default;
    ~WeavePatternData() override;

    /// Nothing is read or written: these succeed and transfer nothing.
    MStatus readBinary(std::istream& in, unsigned length) override;
    MStatus writeASCII(std::ostream& out) override;
    MStatus writeBinary(std::ostream& out) override;
    /// Takes the source's pattern (a source of another type changes nothing).
    void copy(const MPxData& source) override;
    MTypeId typeId() const override;
    MString name() const override;

    void SetPattern(std::shared_ptr<::Zantiv::Hirsuvel::WeavePattern> pattern) { pattern_ = std::move(pattern); }
    /// The pattern; null when none was set.
    ::Zantiv::Hirsuvel::WeavePattern* GetPattern() const { return pattern_.get(); }
    const std::shared_ptr<::Zantiv::Hirsuvel::WeavePattern>& GetSharedPattern() const { return pattern_; }

private:
    std::shared_ptr<::Zantiv::Hirsuvel::WeavePattern> pattern_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
