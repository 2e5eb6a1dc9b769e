// Rendering properties of strand groups: how thick the strands of a group are when rendered or when widths are
// generated (a radius, shaped along the strand by an optional curve, scaled by an optional map and data channel),
// and the ordered container that answers which record applies to a group. Renderer bridges built separately call
// these interfaces by position, so their slot orders are fixed.
#pragma once

#include "Private/IFunction.h"
#include "Private/NumberSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class ITextureMapSA;

class IHairRenderingProperties
{
public:
    virtual bool IsEnabled() const = 0;                              // slot 0
    virtual void SetEnabled(bool enabled) = 0;                       // slot 1
    virtual std::uint16_t GetStrandGroup() const = 0;                // slot 2
    virtual void SetStrandGroup(std::uint16_t group) = 0;            // slot 3
    virtual float GetRadius() const = 0;                             // slot 4
    virtual void SetRadius(float radius) = 0;                        // slot 5
    virtual ITextureMapSA* GetRadiusMap() const = 0;                 // slot 6
    virtual void SetRadiusMap(ITextureMapSA* map) = 0;               // slot 7
    virtual std::int32_t GetRadiusChannel() const = 0;               // slot 8
    virtual void SetRadiusChannel(std::int32_t packedChannelId) = 0; // slot 9
    virtual IFunction<float, float>* GetRadiusCurve() const = 0;     // slot 10
    virtual void SetRadiusCurve(IFunction<float, float>* curve) = 0; // slot 11
    virtual bool GetReservedFlag() const = 0;                        // slot 12
    virtual void SetReservedFlag(bool value) = 0;                    // slot 13
    virtual float GetReservedValue() const = 0;                      // slot 14
    virtual void SetReservedValue(float value) = 0;                  // slot 15
    virtual std::int32_t GetReservedInt() const = 0;                 // slot 16
    virtual void SetReservedInt(std::int32_t value) = 0;             // slot 17
    virtual float SampleRadiusMap(float u, float v) const = 0;       // slot 18

protected:
    ~IHairRenderingProperties() = default;
};

class IHairRenderingProperties2 : public IHairRenderingProperties
{
public:
    virtual const char* GetStrandGroupPattern() const = 0;       // slot 19
    virtual void SetStrandGroupPattern(const char* pattern) = 0; // slot 20

protected:
    ~IHairRenderingProperties2() = default;
};

class IHairRenderingPropertiesContainer
{
public:
    virtual const IHairRenderingProperties2* GetPropertiesForGroup(std::uint16_t group) const = 0; // slot 0
    virtual int GetCount() const = 0;                                                              // slot 1
    virtual const IHairRenderingProperties2* GetProperties(int index) const = 0;                   // slot 2

protected:
    ~IHairRenderingPropertiesContainer() = default;
};

class IHairRenderingPropertiesContainer2 : public IHairRenderingPropertiesContainer
{
public:
    virtual const IHairRenderingProperties2* GetDefaultProperties() const = 0; // slot 3

protected:
    ~IHairRenderingPropertiesContainer2() = default;
};

// The rendering properties of one strand-group pattern. Copying copies every field; the map and curve are shared,
// owned together by every copy when set through the shared setters, else owned by whoever set them.
class HairRenderingProperties final : public IHairRenderingProperties2
{
public:
    HairRenderingProperties() = default;
    HairRenderingProperties(const HairRenderingProperties&) = default;
    HairRenderingProperties& operator=(const HairRenderingProperties&) = default;
    virtual ~HairRenderingProperties() = default; // slot 21

    bool IsEnabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    std::uint16_t GetStrandGroup() const override { return strandGroup_; }
    // Stores the group; the pattern becomes its decimal text (empty for group 0) and is parsed again.
    void SetStrandGroup(std::uint16_t group) override;
    float GetRadius() const override { return radius_; }
    void SetRadius(float radius) override { radius_ = radius; }
    ITextureMapSA* GetRadiusMap() const override { return radiusMap_; }
    // A map (or curve) set as a plain pointer belongs to whoever set it and must outlive every reader.
    void SetRadiusMap(ITextureMapSA* map) override
    {
        radiusMapOwner_.reset();
        radiusMap_ = map;
    }
    std::int32_t GetRadiusChannel() const override { return radiusChannel_; }
    void SetRadiusChannel(std::int32_t packedChannelId) override { radiusChannel_ = packedChannelId; }
    IFunction<float, float>* GetRadiusCurve() const override { return radiusCurve_; }
    void SetRadiusCurve(IFunction<float, float>* curve) override
    {
        radiusCurveOwner_.reset();
        radiusCurve_ = curve;
    }
    // Shared ownership: every copy of the record keeps the map (or curve) alive, whatever its setter does next.
    void SetSharedRadiusMap(std::shared_ptr<ITextureMapSA> map)
    {
        radiusMap_ = map.get();
        radiusMapOwner_ = std::move(map);
    }
    void SetSharedRadiusCurve(std::shared_ptr<IFunction<float, float>> curve)
    {
        radiusCurve_ = curve.get();
        radiusCurveOwner_ = std::move(curve);
    }
    bool GetReservedFlag() const override { return reservedFlag_; }
    void SetReservedFlag(bool value) override { reservedFlag_ = value; }
    float GetReservedValue() const override { return reservedValue_; }
    void SetReservedValue(float value) override { reservedValue_ = value; }
    std::int32_t GetReservedInt() const override { return reservedInt_; }
    void SetReservedInt(std::int32_t value) override { reservedInt_ = value; }
    // 1.0 without a radius map; otherwise the map's value at (u, v, 0) without a surface position.
    float SampleRadiusMap(float u, float v) const override;
    const char* GetStrandGroupPattern() const override { return strandGroupPattern_.c_str(); }
    // Copies the pattern and parses its number set (a text the parser rejects keeps the ranges before the failing
    // part). The group becomes the pattern's leading integer (0 for an empty pattern, 65535 when the pattern does
    // not start with a number in the 32-bit range), kept in 16 bits. A null text is reported and changes nothing.
    void SetStrandGroupPattern(const char* pattern) override;

    const NumberSet<int>& GetStrandGroupSet() const { return strandGroupSet_; }

private:
    bool enabled_ = true;
    std::uint16_t strandGroup_ = 0;
    float radius_ = 0.5f;
    ITextureMapSA* radiusMap_ = nullptr;
    std::int32_t reservedInt_ = 0;
    std::int32_t radiusChannel_ = 0;
    IFunction<float, float>* radiusCurve_ = nullptr;
    bool reservedFlag_ = true;
    float reservedValue_ = 1.0f;
    std::string strandGroupPattern_;
    NumberSet<int> strandGroupSet_;
    std::shared_ptr<ITextureMapSA> radiusMapOwner_;
    std::shared_ptr<IFunction<float, float>> radiusCurveOwner_;
};

} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

// The ordered rendering properties of one render-settings evaluation, one record per strand-group pattern, and a
// default record. Built on one thread (GetOrAddProperties, then the setters), then only read.
class HairRenderingPropertiesContainer final : public Zantiv::Hirsuvel::IHairRenderingPropertiesContainer2
{
public:
    using Properties = Zantiv::Hirsuvel::HairRenderingProperties;
    using IProperties = Zantiv::Hirsuvel::IHairRenderingProperties2;

    HairRenderingPropertiesContainer() = default;
    virtual ~HairRenderingPropertiesContainer() = default; // slot 4

    // The first entry whose pattern is empty or whose number set contains the group; null when none does.
    const IProperties* GetPropertiesForGroup(std::uint16_t group) const override;
    int GetCount() const override { return int(entries_.size()); }
    // The entry at an index; an index outside the entries is reported and gives null.
    const IProperties* GetProperties(int index) const override;
    const IProperties* GetDefaultProperties() const override { return &defaultProperties_; }

    // The entry whose pattern equals the text byte for byte, appended with the values of a new record when there
    // is none. The reference stays valid until the next entry is appended.
    Properties& GetOrAddProperties(const std::string& pattern);

    Properties& GetEntry(int index) { return entries_[std::size_t(index)]; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Properties> entries_;
    Properties defaultProperties_;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
