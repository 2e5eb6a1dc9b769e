// The topology hash's fold over a large hair's strand ids, kept together with a copy of the ids it came from. The
// fold is one serial chain (each step takes the hash so far), while comparing the ids with the kept copy runs in
// parallel blocks, so a pass whose ids are those of the last pass takes the kept value instead of folding again.
#pragma once

#include "Private/Hair/UnsetVector.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class StrandIdFoldMemo
{
public:
    // Below this many ids the fold is cheaper than keeping and comparing a copy.
    static constexpr std::size_t KeptFrom = 16384;

    using Fold = std::uint64_t (*)(const UnsetVector<unsigned>& ids);

    // fold(ids): the kept value when ids equal, element for element, the ids it was last worked out from; otherwise
    // worked out now and kept with a copy of ids. May be called from several threads at once. Propagates what fold
    // throws and allocation failures; nothing is kept then, and the next call folds again.
    std::uint64_t Get(const UnsetVector<unsigned>& ids, Fold fold);

private:
    std::uint64_t GetLocked(const UnsetVector<unsigned>& ids, Fold fold);

    std::mutex lock_;
    bool known_ = false;
    UnsetVector<unsigned> keptIds_; // grown unset: the copy writes every element
    std::uint64_t keptValue_ = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
