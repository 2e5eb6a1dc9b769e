// One float per strand (or per strand vertex) from the user's channel choice: a per-strand or per-vertex channel of
// the hair, or a vertex-colour set of the distribution mesh, so that an operator can scale its amount without caring
// where the value lives.
#pragma once

#include "Private/Hair/IHair.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Mesh/IPolygonMeshSA.h"

namespace Zantiv::Hirsuvel
{

/// Holds the hair and mesh without owning them; both must outlive its use. GetValue only reads, so one accessor may
/// serve a parallel per-strand loop once Initialize has prepared the colour set.
class StrandChannelAccessor
{
public:
    /// Stores the hair, the mesh (may be null) and the selection and, for a vertex-colour selection with a mesh,
    /// asks the mesh to prepare that colour set. A selection of type -1 returns false and changes nothing.
    bool Initialize(const IHair& hair, const IPolygonMeshSA* mesh, const StrandChannelSelector& selector);

    /// The channel value of one strand; vertexOffset (from 0) counts only for per-vertex channels. 1 when nothing
    /// is selected. 0 when the hair cannot give the value, for a colour set without a mesh or on a hair without
    /// surface positions, and for a strand whose surface position names no triangle of the mesh. A colour set the
    /// mesh does not have logs the warning "Invalid vertex color set index: {} / {}" and gives 0.
    ///
    /// Raises std::logic_error after reporting: "strandIndex < hair_->GetStrandCount()" for a strand beyond the
    /// hair and "Assert failed" for an unknown selection type.
    float GetValue(int strandIndex, int vertexOffset) const;

    int GetType() const { return type_; }
    int GetIndex() const { return index_; }
    const IHair* GetHair() const { return hair_; }

private:
    float GetVertexColorValue(int strandIndex) const;

    int type_ = StrandChannelSelector::Type_None;
    int index_ = 0;
    const IHair* hair_ = nullptr;
    const IPolygonMeshSA* mesh_ = nullptr;
};

} // namespace Zantiv::Hirsuvel
