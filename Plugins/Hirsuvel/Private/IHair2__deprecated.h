// IHair2__deprecated: the extension of the older hair interface with the vertex-to-strand look-up, the distribution
// mesh refresh and the guides hair. Every hair object of the plug-in implements it through HairBase.
#pragma once

#include "Plugins/Hirsuvel/Private/IHair__deprecated.h"

#include <memory>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

class HairBase;

class ZANTIV_SHARED_INTERFACE IHair2__deprecated : public IHair__deprecated
{
public:
    // Slots 71 to 77, after the 71 slots of IHair__deprecated.
    // Switches the vertex look-up table on and builds it; true when it is usable. The interface default: false.
    virtual bool BuildVertexLookupTable() { return false; }
    // The strand owning a vertex; false when it cannot be told. The interface default: false.
    virtual bool TryGetVertexStrandIndex(int /*vertexIndex*/, int& /*strandIndex*/) const { return false; }
    // Refreshes the host's mesh access; false without a mesh. The interface default: false.
    virtual bool UpdateDistributionMesh() { return false; }
    // Drops the hair's reference to the host's mesh access; false without a mesh. The interface default: false.
    virtual bool ReleaseDistributionMesh() { return false; }
    // The guides hair (empty when none).
    virtual std::shared_ptr<HairBase> GetGuides() const = 0;
    virtual void SetGuides(std::shared_ptr<HairBase> guides) = 0;
    // The strand owning a vertex; 0xFFFFFFFF when it cannot be told.
    virtual unsigned GetVertexStrandIndex(int vertexIndex) const = 0;

protected:
    IHair2__deprecated() = default;
    IHair2__deprecated(const IHair2__deprecated&) = default;
    IHair2__deprecated& operator=(const IHair2__deprecated&) = default;
    ~IHair2__deprecated() = default;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
