// The order in which the contact passes run: contacts in waves, each wave's contacts touching no particle another
// contact of the wave writes, and every contact in a later wave than the earlier contacts it shares a written
// particle with. Running the waves one after another, each wave's contacts side by side, gives the bits of running
// the contacts one by one in their order. Waves too small to share out run one after another on the calling
// thread; a run of them goes in contact order, which keeps every contact after the earlier ones it conflicts with
// and walks the contacts in the order they lie in memory. Contacts that each write particles of their own, in rising
// order, and read none of them (particles against colliders) are all found to be one wave by a look side by side.
#pragma once

#include "Zuvo/solver/ContactConstraint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

class ContactSchedule
{
public:
    /// Sorts the contacts into waves by what they touch; the schedule refers to them by position. An exception of a
    /// contact's Bodies passes on and leaves the schedule empty.
    void Build(const std::vector<std::unique_ptr<ContactConstraint>>& contacts);
    /// Build for contacts that touch what touched says, touched[c] being Bodies() of contact c.
    void Build(const std::vector<ContactBodies>& touched);
    void Clear();
    /// How many contacts the last Build scheduled.
    std::size_t ContactCount() const { return order_.size(); }
    std::size_t WaveCount() const { return waveStarts_.empty() ? 0 : waveStarts_.size() - 1; }
    /// The positions of the contacts of a wave (counting from 0), in contact order.
    std::vector<std::uint32_t> Wave(std::size_t wave) const;

    /// Calls pass(position) for every scheduled contact, wave after wave; a wave's contacts run on worker threads
    /// while the solver's parallel switch is on and the wave is large enough, a run of smaller waves on the calling
    /// thread in contact order. An exception of the pass passes on.
    template <class Pass>
    void Run(Pass&& pass) const;

private:
    /// Consecutive entries of order_: one wave large enough to share out, or a run of smaller waves.
    struct Segment
    {
        std::uint32_t begin;
        std::uint32_t end;
        bool shared;
    };

    void RunSegment(const Segment& segment, void (*pass)(const void*, std::size_t), const void* context) const;
    /// Gives each contact the wave after the latest earlier contact it conflicts with, in contact order; sizes
    /// bounds the local ids of each engine. Returns the number of waves.
    std::uint32_t PlaceInOrder(const std::vector<ContactBodies>& touched, const std::array<std::uint32_t, 4>& sizes);
    /// Fills waveStarts_, segments_ and order_ from the contacts' waves.
    void OrderWaves(std::uint32_t waveCount);
    /// Fills segments_ from the waves' sizes; returns each wave's segment.
    std::vector<std::uint32_t> FindSegments();

    /// Contact positions, wave by wave, each large wave and each run of small waves in contact order.
    std::vector<std::uint32_t> order_;
    /// How many contacts the waves before each wave hold, and all waves.
    std::vector<std::uint32_t> waveStarts_;
    std::vector<Segment> segments_;
    /// Each contact's wave (from 1).
    std::vector<std::uint32_t> waves_;
    /// What each contact touches while Build(contacts) runs; kept with its room.
    std::vector<ContactBodies> touched_;
};

template <class Pass>
void ContactSchedule::Run(Pass&& pass) const
{
    const auto call = [](const void* context, std::size_t position)
    { (*static_cast<const std::remove_reference_t<Pass>*>(context))(position); };
    for (const Segment& segment : segments_)
    {
        RunSegment(segment, call, &pass);
    }
}

} // namespace Zuvo
} // namespace Zantiv
