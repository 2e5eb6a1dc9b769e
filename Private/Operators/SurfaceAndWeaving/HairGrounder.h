// HairGrounder: the operator "GroundStrands". Grounding remembers, per strand, the mesh triangle nearest its root
// (or its tip when the strand lies upside down), the place on it, the first-segment direction and the root's
// offset in the frame of the face; applying puts every strand back on its remembered place of the current, maybe
// deformed, mesh and restores that offset and direction. The remembered arrays are parameters, so hosts save them.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <unordered_map>

namespace Zantiv
{
namespace Hirsuvel
{

class HairGrounder : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 4;

    // Parameter indices of the definition "GroundStrands".
    enum Parameter
    {
        Parameter_SetPositions = 0,                     // bool true
        Parameter_SetRotations = 1,                     // bool true
        Parameter_StrandFaceIndices = 2,                // int array, one per strand
        Parameter_StrandFaceBarycentricCoordinates = 3, // Vector3 array, one per strand
        Parameter_FirstSegmentDirections = 4,           // Vector3 array, two per strand: direction, face edge
        Parameter_InitialRootOffsetsInFaceSpace = 5,    // Vector3 array, one per strand
        Parameter_FlipStrands = 6,                      // bool array, one per strand
        Parameter_StrandIds = 7,                        // int array, one per strand
        Parameter_SetTextureCoordinates = 8             // bool true
    };

    HairGrounder();
    ~HairGrounder() override = default;

    static const Core::OperatorDefinition& GetDefinition();

    // Remembers the grounding of every strand of the hair (arrays 2 to 7; entry i is strand i). strandsToWorld
    // maps the hair's object space to world space, surfaceToWorld the mesh's. A mesh without triangles changes
    // nothing. A strand without points is remembered on face 0 at (0, 0, 0); a one-point strand has the
    // direction (1, 0, 0). The hair must be a hair base object (otherwise nothing happens, with a warning).
    void GroundHair(IHair& hair, const StrandTransform& strandsToWorld, const IPolygonMeshSA& mesh,
                    const StrandTransform& surfaceToWorld, bool detectFlippedStrands);

    // Writes the remembered surface positions into the target as its surface dependencies, one strand per
    // remembered face. False, changing nothing, when no face is remembered.
    bool SetSurfaceDependencies(IHair& target) const;

    // Re-roots the hair's strands on the mesh at the surface positions of their remembered entries in source
    // (entries are found by strand id). Only the rotation of strandsToSurface is used; strandsToWorld is not
    // read. Without grounding data the hair is untouched. A strand whose surface position names no triangle of
    // the mesh is left unchanged with a warning; strands without an entry go to face 0 at (0, 0, 0). Returns
    // false only for a hair that is not a hair base object (with a warning).
    bool Apply(const IHair& source, IHair& hair, const StrandTransform& strandsToWorld,
               const StrandTransform& strandsToSurface, const IPolygonMeshSA& mesh);

    // Empties arrays 2 to 7 and the strand-id map; the three switches keep their values.
    void ClearGroundingData();
    // Empties the strand-id map only, so that the next Apply rebuilds it from "strandIds".
    void ClearStrandIdMap() { strandIdToIndex_.clear(); }

    // Share of the remembered root offset removed at point parameter t (0 at the root, 1 at the tip); null keeps
    // the whole offset. Not owned; set by the owner before Apply and evaluated from several threads at once.
    const IFunction<float, float>* positionBlendFunction_ = nullptr;

private:
    struct ApplyContext;
    struct PlacementPass;

    void FillStrandIdMap(std::unordered_map<int, int>& map) const;
    // Sizes the grounding arrays for the strands (directions hold two vectors per strand).
    void ResizeGroundingArrays(int strandCount);
    // Apply's first phase: each strand's entry and recorded surface position, its points turned into object-space
    // values in the stored space (reversed when it was grounded flipped); a strand whose position names no
    // triangle, or that has no points, is kept as it is (warned about). False when a range threw (reported).
    bool PlaceOnRecordedSurfaces(const IHair& source, IHair& hair, int faceCount, PlacementPass& pass) const;
    // Apply's last phase: every strand not kept is placed on its surface frame. False when a range threw.
    bool GroundPlacedStrands(const ApplyContext& context, const PlacementPass& pass) const;
    void ApplyToStrand(const ApplyContext& context, int strand, int entry, Vector3* points, int count) const;

    std::unordered_map<int, int> strandIdToIndex_;
};

} // namespace Hirsuvel
} // namespace Zantiv
