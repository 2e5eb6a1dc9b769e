// What grounding found for each strand's root, by strand: a root given again bit for bit on the same closest-point
// structure has the same surface position and state, so it needs no search.
#pragma once

#include "Private/Hair/UnsetVector.h"
#include "Private/Mesh/InternalHairGrounder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// One entry per strand; distinct strands may be recalled and remembered from different threads at once.
class RootPositionMemo
{
public:
    /// Holds count strands: strands below the old count keep what they remembered, new ones remember nothing.
    void Resize(std::size_t count);

    /// Holds count strands whose entries are left unwritten (a large memo takes a block the large-block cache kept,
    /// its pages already mapped): every strand must be forgotten by Forget(first, last) before it is recalled or
    /// remembered, so that ranges of strands can be cleared on the threads that use them.
    void Renew(std::size_t count);

    /// Forgets every strand's root (the structure the positions were found on changed).
    void Forget();
    /// Forgets the roots of the strands [first, last), which must lie inside the memo.
    void Forget(std::size_t first, std::size_t last);

    /// Whether strand's remembered root is root bit for bit, with the state found for it then (the caller keeps the
    /// position found with it). False for a strand outside the memo or that remembers nothing.
    bool Recall(std::size_t strand, const Vector3& root, InternalHairGrounder::RootState& state) const;

    /// Remembers the state found for strand's root (the caller keeps the position); a state of
    /// RootState_NotFound remembers nothing. Strand must lie inside the memo.
    void Remember(std::size_t strand, const Vector3& root, InternalHairGrounder::RootState state);

private:
    struct Entry
    {
        Vector3 root = Vector3(0.0f, 0.0f, 0.0f);
        InternalHairGrounder::RootState state = InternalHairGrounder::RootState_NotFound;
    };

    UnsetVector<Entry> entries_;
};

} // namespace Zantiv::Hirsuvel
