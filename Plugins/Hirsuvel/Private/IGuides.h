// IGuides and IGuides2: the channel-oriented face of a hair used by code that works on guides. Per-vertex data
// channels (vertex data) and per-strand data channels (root data) are addressed by channel, strand and point;
// root channel 0 is the selection channel. Selected, hidden and frozen strands are exchanged as one flag per
// strand. The operations keep their historical order, one table slot each.
//
// The interfaces have no destructor: objects are destroyed through their concrete class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

class IHair__deprecated;

// One flag per strand (or per channel); the vector's size is the flag count.
using StrandFlags = std::vector<bool>;

class IGuides
{
public:
    // Slot 0. The hair this face belongs to.
    virtual IHair__deprecated* GetHair() = 0;
    // Deletes the strands whose flag is set.
    virtual void DeleteStrands(const StrandFlags& strandFlags) = 0;

    // Vertex data (slots 2 to 11) --------------------------------------------------------------------------------
    virtual int GetVertexDataCount() const = 0;
    virtual void SetVertexDataCount(int count) = 0;
    // Not supported: logs an error and changes nothing.
    virtual void DeleteVertexChannels(const StrandFlags& channelFlags) = 0;
    // The value at a strand point; a strand or point outside the hair is reported and gives 0.
    virtual float GetVertexData(int channel, int strandIndex, int pointIndex) const = 0;
    // The value of a vertex; 0 when it cannot be read.
    virtual float GetVertexData(int channel, int vertexIndex) const = 0;
    // Not supported: reported and raised as std::logic_error "Assert failed".
    virtual float GetVertexData__deprecated() = 0;
    // Writes the value at a strand point; a strand or point outside the hair is reported and gives false.
    virtual bool SetVertexData(int channel, int strandIndex, int pointIndex, float value) = 0;
    // Writes the value of a vertex; false when it cannot be written.
    virtual bool SetVertexData(int channel, int vertexIndex, float value) = 0;
    // Names a channel (at most the first 15 characters are kept).
    virtual void SetVertexDataName(int channel, const std::wstring& name) = 0;
    // The channel's name; empty when it cannot be read.
    virtual std::wstring GetVertexDataName(int channel) const = 0;

    // Root data (slots 12 to 20) ---------------------------------------------------------------------------------
    // A count of 0 is refused (logged as an error).
    virtual void SetRootDataCount(int count) = 0;
    virtual int GetRootDataCount() const = 0;
    // Deletes the channels whose flag is set.
    virtual void DeleteRootChannels(const StrandFlags& channelFlags) = 0;
    virtual void SetRootDataName(int channel, const std::wstring& name) = 0;
    virtual std::wstring GetRootDataName(int channel) const = 0;
    // 0 for a channel the hair does not have or a value that cannot be read.
    virtual float GetRootData(int channel, int strandIndex) const = 0;
    // Nothing for a channel the hair does not have.
    virtual void SetRootData(int channel, int strandIndex, float value) = 0;
    // Not supported: reported and raised as std::logic_error "Assert failed".
    virtual float GetRootData__deprecated() = 0;
    // Does nothing.
    virtual void ReservedOperation() = 0;

    // Strand flags (slots 21 to 28); the returned arrays belong to the hair and change at the next call --------
    virtual const StrandFlags& GetSelectedStrands() = 0;
    virtual void SetSelectedStrands(const StrandFlags& strandFlags) = 0;
    virtual float GetRootSelection(int strandIndex) const = 0;
    virtual void SetRootSelection(int strandIndex, float value) = 0;
    // Set = not hidden.
    virtual const StrandFlags& GetVisibleStrands() = 0;
    virtual void SetVisibleStrands(const StrandFlags& strandFlags) = 0;
    // Set = not frozen.
    virtual const StrandFlags& GetUnfrozenStrands() = 0;
    virtual void SetUnfrozenStrands(const StrandFlags& strandFlags) = 0;

    // Slot 29. Writes the value to every vertex of the channel; a channel the hair does not have is reported.
    virtual void SetAllVertexData(int channel, float value) = 0;

protected:
    IGuides() = default;
    IGuides(const IGuides&) = default;
    IGuides& operator=(const IGuides&) = default;
    ~IGuides() = default;
};

class IGuides2 : public IGuides
{
public:
    // Slot 30. A hash over the values of every root channel, cached until the root data change.
    virtual std::uint64_t GetRootDataHash() = 0;

protected:
    IGuides2() = default;
    IGuides2(const IGuides2&) = default;
    IGuides2& operator=(const IGuides2&) = default;
    ~IGuides2() = default;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
