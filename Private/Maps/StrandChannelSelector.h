// StrandChannelSelector: the user's choice of a data channel that scales or selects an effect: a per-strand or a
// per-vertex channel of the hair, or a vertex-colour set of the distribution mesh, with its packed form stored in
// node attributes and operator parameters.
#pragma once

#include <cstdint>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;

// Packed id: 0 means none; otherwise the byte of the type holds index + 1: type 0 in bits 0-7, type 1 in bits 8-15,
// type 2 in bits 16-23, so an index runs from 0 to 254.
struct StrandChannelSelector
{
    enum Type : int
    {
        Type_None = -1,
        Type_PerStrand = 0,
        Type_PerVertex = 1,
        Type_VertexColor = 2,
    };

    int type = Type_None;
    int index = -1;

    // The lowest non-zero byte among bits 0-23 decides the type; higher bits are ignored. Never fails.
    static StrandChannelSelector FromPackedId(std::int32_t packedId);

    // 0 for no type, an unknown type or an index outside 0..254.
    std::int32_t ToPackedId() const;

    // A per-strand or per-vertex selector is valid when its index is below the hair's channel count of that kind;
    // a vertex-colour selector always is; none is not.
    bool IsValidFor(const IHair& hair) const;

    // For a vertex-colour selector, asks the mesh (when given) to prepare that colour set; otherwise nothing.
    void PrepareMesh(const IPolygonMeshSA* mesh) const;
};

} // namespace Hirsuvel
} // namespace Zantiv
