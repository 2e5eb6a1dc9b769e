// BakedGuidesNode: the stack node that starts a stack from stored guides rather than generated ones. The guides
// live in the node's storable inputGuides attribute (baked there by the guides-from-hair baking command), or are
// loaded once from the Alembic hair file named by sourceFilePath, in which case only the path is saved with the
// scene. Every compute re-attaches a copy of the stored guides to the current distribution mesh; the stored
// guides themselves are never changed by a compute.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairFiles.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/DistributionMeshCacher.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"

#include <maya/MPxNode.h>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class BakedGuidesNode : public MayaPreEvaluationHelper<MPxNode>, public IHairOperator, public DistributionMeshCacher
{
public:
    static constexpr unsigned TypeNumber = 33;
    static constexpr const char* TypeName = "BakedGuidesNode";

    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject InputGuidesAttribute;
    static MObject DistributionMeshAttribute;
    static MObject TopologyBasedOrientationAttribute;
    static MObject SourceFilePathAttribute;
    static MObject WasFileLoadedAttribute;
    static MObject OutputGuidesAttribute;

    static const AttributeTable Attributes;
    static void* Create();
    /// Adds the attributes in their order with their dependencies; the first failed step is reported with its
    /// expression and Maya's error and its status returned.
    static MStatus Initialize();

    /// outputGuides only (kUnknownParameter otherwise). Loads the source file first when one is named and not yet
    /// loaded; then puts a copy of the stored guides, with the topology-orientation flag and, when a distribution
    /// mesh is connected, strand transforms recomputed from it, on outputGuides. Without stored guides, or when
    /// the file cannot be loaded, the output keeps its value and the compute succeeds.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    /// A new source path is loaded at the next compute (wasFileLoaded is cleared); then Maya stores it.
    bool setInternalValue(const MPlug& plug, const MDataHandle& handle) override;
    /// A mesh connected to distributionMesh gets its quads split the plug-in's way.
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    /// inputGuides is not saved while a source path is set (the file is loaded again on open).
    MStatus shouldSave(const MPlug& plug, bool& isSaving) override;
    /// A dirtied distributionMesh makes the next compute read the mesh again.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    std::string GetOperatorName() const override;

private:
    /// False when a named source file could not be loaded; true when it was loaded now or before, or none is named.
    bool LoadSourceFile(MDataBlock& block);
    /// The mesh adapter over the cache's access, rebuilt when the mesh was read again; null without an access.
    const PolygonMeshMaya* GetMeshAdapter(bool reread);

    bool loading_ = false;
    BakedHairFiles files_;
    std::unique_ptr<PolygonMeshMaya> meshAdapter_;
    std::unique_ptr<PolygonMeshMaya> previousMeshAdapter_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
