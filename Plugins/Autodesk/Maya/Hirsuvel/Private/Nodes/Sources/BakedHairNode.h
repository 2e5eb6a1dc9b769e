// BakedHairNode: starts a stack from dense hair that is stored rather than generated: the hair lives in the node's
// storable inputRenderHair attribute, or is loaded from up to five Alembic hair files that are concatenated. The
// stored hair can be grounded on the distribution mesh once, at its rest pose, and the grounding is applied at every
// compute so that the strands follow the deforming mesh. In the viewport the node shows a share of the strands (or
// isolated strands); while Maya renders, or when full geometry is asked for, the complete hair goes out. A texture
// connected to displacementMultiplier becomes the hair's root displacement map. Computes never change the stored
// hair: they work on copies that share its arrays until written.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairDisplay.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairFiles.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroundStrandsNodeBase.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"

#include <maya/MPxNode.h>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya
{
class MayaMapUser;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class BakedHairNode : public GroundStrandsNodeBase<MayaPreEvaluationHelper<MPxNodeExtensions<MPxNode>>>,
                      public MayaRenderRepresentable,
                      public IHairOperator
{
public:
    static constexpr unsigned TypeNumber = 34;
    static constexpr const char* TypeName = "BakedHairNode";
    static constexpr int SourcePathCount = 5;

    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject InputRenderHairAttribute;
    static MObject OutputHairAttribute;
    static MObject DisplayFractionAttribute;
    static MObject SourceFilePathAttributes[SourcePathCount];
    static MObject WasFileLoadedAttribute;
    static MObject EvalRenderGeometryAttribute;
    static MObject IsolatedStrandIdsAttribute;
    static MObject IsolatedVisibilityRateAttribute;
    static MObject CulledVisibilityRateAttribute;
    static MObject DisplacementMultiplierAttribute;
    static GroundStrandsPorts GroundPorts;

    BakedHairNode();
    ~BakedHairNode() override;

    /// Installs the render callbacks, then makes the node.
    static const AttributeTable Attributes;
    static void* Create();
    /// Adds the attributes in their order with their dependencies; the first failed step is reported with its
    /// expression and Maya's error and its status returned.
    static MStatus Initialize();

    /// outputHair only (kUnknownParameter otherwise). Loads the source files first when they are named and not yet
    /// loaded; grounds the stored hair on the mesh at rest while no grounding is held; then puts out the complete
    /// hair (rendering, or nothing to thin) or the shown share of it, with the grounding applied. Without stored
    /// hair, or when the files cannot be loaded, the output keeps its value and the compute succeeds.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    /// isolatedStrandIds (the set as int-array data, null when empty) and evalRenderGeometry (whether the last
    /// compute put out the complete hair); Maya's default otherwise.
    bool getInternalValue(const MPlug& plug, MDataHandle& handle) override;
    /// isolatedStrandIds replaces the set and evalRenderGeometry stores the full-geometry request; a new source
    /// path is loaded at the next compute (wasFileLoaded is cleared) and then stored by Maya.
    bool setInternalValue(const MPlug& plug, const MDataHandle& handle) override;
    /// The visibility rates affect outputHair while strands are isolated.
    MStatus setDependentsDirty(const MPlug& plug, MPlugArray& affected) override;
    /// inputRenderHair is not saved while a source path is set.
    MStatus shouldSave(const MPlug& plug, bool& isSaving) override;

    const GroundStrandsPorts& GetGroundStrandsPorts() const override { return GroundPorts; }
    std::string GetOperatorName() const override;

private:
    /// False when the named source files could not be loaded; true when they were loaded now or before, or none is
    /// named.
    bool LoadSourceFiles(MDataBlock& block);
    /// A new binding of displacementMultiplier and the root displacement map over it (null when nothing is
    /// connected). The map keeps its binding alive as long as any hair holds it.
    std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA> BindDisplacementMap(MDataBlock& block);
    /// The hair the output is made from: the stored hair, or while no grounding is held and a rest-pose mesh can
    /// be read, a copy of it with strand transforms from that mesh, grounded on it.
    std::shared_ptr<Hair> PrepareSource(MDataBlock& block, const std::shared_ptr<Hair>& stored,
                                        const std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA>& map);
    void ReadDisplaySettings(MDataBlock& block);

    bool loading_ = false;
    bool fullOutput_ = false;
    BakedHairDisplay display_;
    BakedHairFiles files_;
    /// The hair grounding was computed on; the source of later outputs while grounding is held.
    std::shared_ptr<Hair> grounded_;
    /// The rest-pose mesh as the core reads it when the strands are prepared for grounding.
    std::unique_ptr<PolygonMeshMaya> restMesh_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
