// The material processor that copies the contact texels of a contact bitmap into other maps, so that contacts
// accumulate over repeated steps.
#pragma once

#include "Plugins/Prisk/Private/IMaterialProcessor.h"

namespace Zantiv::Plugins::Prisk
{

class ContactTransfer : public IMaterialProcessor
{
public:
    class Descriptor : public IMaterialProcessorDescriptor
    {
    public:
        /// A new ContactTransfer.
        IMaterialProcessor* CreateMaterialProcessor() override;
        /// Appends the contact maps 5, 1, 4, 3, 2, 9.
        void GetInputMapTypes(std::vector<std::int32_t>& mapTypes) override;
        /// Appends the contact maps 1, 4.
        void GetOutputMapTypes(std::vector<std::int32_t>& mapTypes) override;
    };

    /// For every texel of input 3 (contact map 4, an int32 bitmap) whose first value is not 0: its whole value
    /// goes to output 0 (map 1) and its first value to output 1 (map 4), each at the texel the output's own lookup
    /// of the texel's coordinate selects; other texels leave the outputs unchanged. Refused with a report: a
    /// missing map, maps that are not int32 bitmaps, outputs with more components than they receive, and a
    /// contact map of width or height 1, which has no texel coordinates.
    void Process(double time, const Geometry::IMap* const* inputs, Geometry::IMap* const* outputs,
                 void* context) override;
};

} // namespace Zantiv::Plugins::Prisk
