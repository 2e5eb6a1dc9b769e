// The part the guides' component converters share: picked primitives of a render item map to strands through a
// table the converter builds when it is initialised, and the picked strands make up the component it returns.
#pragma once

#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPxComponentConverter.h>

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class StrandPickConverter : public MHWRender::MPxComponentConverter
{
public:
    /// Appends the strand of the hit primitive, when the table maps it to one (0 or more).
    void addIntersection(MHWRender::MIntersection& intersection) override;
    /// The picked strands added to the component (null when initialisation stopped before making one).
    MObject component() override;
    /// The component selection type of hair shapes.
    MSelectionMask selectionMask() const override;

protected:
    /// A new, empty component of the type, with the picks and the table emptied.
    void StartComponent(MFn::Type type);

    MObject component_;
    MIntArray elements_;
    /// Per primitive of the item: its strand, or -1 when it cannot be picked.
    std::vector<std::int32_t> primitiveToStrand_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
