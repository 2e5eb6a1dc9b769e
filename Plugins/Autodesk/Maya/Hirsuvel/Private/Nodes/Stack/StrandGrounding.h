// StrandGrounding: the grounding state of a node that grounds strands on its distribution mesh: the core grounder
// holding where every strand sits on the mesh, the reference hair built from it, and the node's hidden attributes
// that store it in the scene. It computes the grounding once on the rest-pose mesh and re-roots the strands on the
// current mesh in every evaluation. The node class template GroundStrandsNodeBase owns one and forwards to it.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/DistributionMeshCacher.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Private/Operators/SurfaceAndWeaving/HairGrounder.h"

#include <maya/MDataBlock.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The 13 grounding attributes of a node class.
struct GroundStrandsPorts
{
    MObject FaceIndicesAttribute;
    MObject StrandIdsAttribute;
    MObject FaceBarycentricCoordinatesAttribute;
    MObject FirstSegmentDirectionsAttribute;
    MObject InitialRootOffsetsInFaceSpaceAttribute;
    MObject FlippedStrandsAttribute;
    MObject OriginalStrandsToWorldTransformAttribute;
    MObject SetPositionsAttribute;
    MObject SetRotationsAttribute;
    MObject SetTextureCoordinatesAttribute;
    MObject PositionBlendRampAttribute;
    MObject DetachAttribute;
    MObject DistributionMeshAttribute;

    /// Creates and adds the attributes (node class set-up) and makes each affect output. The first failing step
    /// is reported with its call's text and its status returned.
    static MStatus Initialize(GroundStrandsPorts& ports, const MObject& output);
};

/// The grounder with access to its flip flags, which the node stores as ints.
class NodeHairGrounder : public ::Zantiv::Hirsuvel::HairGrounder
{
public:
    std::vector<bool>& GetFlipStrands() { return entries[Parameter_FlipStrands].boolArray; }
};

class StrandGrounding
{
public:
    /// A reference hair of surface strands (no topology, no look-up table, no guide dependency, per-strand
    /// transforms and surface dependency on).
    StrandGrounding();

    /// Binds the position-blend function to the node's ramp and, unless a file is being read, gives the ramp its
    /// falling falloff keys.
    void Bind(const MObject& node, const GroundStrandsPorts& ports);

    /// Brings the grounder up to date (see the class comment): with detachRoots on, drops stored grounding when
    /// clearOnDetach; with it off and no grounding, loads the stored attributes when they fit the hair and the mesh
    /// at rest, else grounds the hair on that mesh; otherwise loads the stored attributes once. Returns the failing
    /// status of a copy after reporting it, and that of a failed grounding.
    MStatus ComputeGrounding(const MObject& node, const GroundStrandsPorts& ports, MDataBlock& block,
                             DistributionMeshCacher& meshCache, ::Zantiv::Hirsuvel::IHair& hair, bool clearOnDetach);
    /// Re-roots the hair's strands on the current distribution mesh. Success without change while nothing is
    /// grounded or when the mesh is gone; kFailure when the node's transform cannot be found (reported) or the
    /// grounder refuses the hair.
    MStatus ApplyGrounding(const MObject& node, const GroundStrandsPorts& ports, MDataBlock& block,
                           DistributionMeshCacher& meshCache, Hair& hair);
    /// True while the grounder holds no face indices.
    bool IsGroundingDataEmpty() const;

    const NodeHairGrounder& GetGrounder() const { return grounder_; }
    const Hair& GetReferenceHair() const { return referenceHair_; }

private:
    /// Grounds the hair on the rest-pose mesh and stores the result. kFailure (after a report or the Warning of a
    /// missing surface) when the transforms, the surface or its rest-pose mesh cannot be found.
    MStatus Ground(const MObject& node, const GroundStrandsPorts& ports, DistributionMeshCacher& meshCache,
                   ::Zantiv::Hirsuvel::IHair& hair);
    /// Whether the stored arrays hold one entry per strand of the hair (two first-segment directions) and faces of
    /// the rest-pose mesh.
    static bool StoredGroundingFits(const GroundStrandsPorts& ports, MDataBlock& block,
                                    DistributionMeshCacher& meshCache, const ::Zantiv::Hirsuvel::IHair& hair);
    MStatus CopyGrounderDataToNodeAttributes(const MObject& node, const GroundStrandsPorts& ports);
    MStatus CopyNodeAttributesToGrounderData(const GroundStrandsPorts& ports, MDataBlock& block);

    NodeHairGrounder grounder_;
    Hair referenceHair_;
    bool surfaceDependenciesApplied_ = false;
    bool grounderDataLoaded_ = false;
    /// Copied from the ramp before each application: the grounder evaluates it from worker threads.
    CachedRampAttributeFunction positionBlendFunction_;
    /// The current mesh as handed to the grounder and to the hair; one address for the object's life.
    PolygonMeshMaya meshView_{nullptr};
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
