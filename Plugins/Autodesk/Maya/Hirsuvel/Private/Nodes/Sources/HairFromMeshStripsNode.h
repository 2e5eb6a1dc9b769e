// HairFromMeshStripsNode: the source node that grows hair along the strips of polygon meshes (cards, ribbons). It
// collects the meshes connected to inputMesh (their smooth preview when a shape shows one), lets the core generator
// trace the strips and fill its output hair, applies per-strip overrides, and stores the root edge chosen for every
// strip. The mesh-strip tools select strips and turn their root edges through it.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ISubSelectableNode.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"

#include "Core/RenderRepresentable.h"
#include "Private/Operators/Generators/HairFromMeshStripsGenerator.h"

#include <maya/MDGModifier.h>
#include <maya/MPxNode.h>

#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairFromMeshStripsNode : public MayaPreEvaluationHelper<MPxNode>,
                               public ISubSelectableNode,
                               public ::Zantiv::Plugins::Hirsuvel::RenderRepresentable,
                               public IHairOperator
{
public:
    static constexpr unsigned TypeNumber = 30;
    static constexpr const char* TypeName = "HairFromMeshStripsNode";

    /// Queues the installation of the render callbacks, then makes a node.
    static const AttributeTable Attributes;
    static void* Create();
    /// Creates the attributes and their dependencies; the first failed step is reported and returned.
    static MStatus Initialize();

    /// Binds the volume ramp (rising default keys for a node not read from a file); the overrides are read at the
    /// first evaluation.
    void postConstructor() override;
    /// Fills outputHair; kUnknownParameter for other plugs. Without input meshes nothing is written. Every
    /// evaluation puts a hair of the node's own on the output (never one a downstream node shares) and marks it
    /// clean. A failed step is reported and returned; the meshes are released on every way out.
    MStatus compute(const MPlug& plug, MDataBlock& data) override;
    /// Drops what the dirtied plug makes stale: strand shape and topology, only the shape, or the traced strips.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    /// Turns the root edge of the selected strips (all when none is selected) by mode (see the generator) and
    /// queues the new root edges on the caller's modifier, so that they change when it runs and revert with its
    /// undo. A mode above 11 is reported and raised as std::logic_error before anything is queued.
    void RotateSelectedStrips(unsigned mode, MDGModifier& modifier);

    // Sub-selection: the strip flags of the generator, whatever the level.
    std::vector<bool> GetSubSelection(int level) const override;
    void SetSubSelection(int level, const std::vector<bool>& selection) override;
    MPxNode* GetNode() override { return this; }

    std::string GetOperatorName() const override { return "HairFromMeshStrips"; }
    /// Sets isUsingRenderCount; true when the node's own rendering flag changed.
    bool IsRendering(bool rendering, bool dirty) override;
    using RenderRepresentable::IsRendering;

    ::Zantiv::Hirsuvel::HairFromMeshStripsGenerator& GetGenerator() { return generator_; }

    /// The two sides of a traced strip, as the mesh-strip tool draws them: the first and the last point of each row,
    /// root row first, as x, y, z floats in the space of the output hair.
    struct StripSides
    {
        std::vector<float> first;
        std::vector<float> second;
    };
    /// One entry per strip of the last evaluation, in strip order.
    const std::vector<StripSides>& GetStripSides() const { return stripSides_; }

    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject InputMeshAttribute;
    static MObject StripCountOverride;
    static MObject StripDistributionMethodOverride;
    static MObject StripVolumeOverride;
    static MObject StripGroupOverride;
    static MObject OutputHairAttribute;
    static MObject DistributionMethodAttribute;
    static MObject HairsPerStripCountAttribute;
    static MObject ViewPercentageAttribute;
    static MObject PointsPerStrandCountAttribute;
    static MObject VolumeAttribute;
    static MObject VolumeNormalBiasAttribute;
    static MObject VolumeRampAttribute;
    static MObject RandomSeedAttribute;
    static MObject AddStripIdChannelAttribute;
    static MObject InheritTextureCoordinatesFromStripsAttribute;
    static MObject RootBoundaryIndicesAttribute;
    static MObject IsUsingRenderCountAttribute;
    static MObject UsePerStripStrandGroupsAttribute;

private:
    MStatus ComputeHair(MDataBlock& data);
    /// The input meshes (each shape's smooth preview when it shows one, built in memory) into the generator.
    void PrepareGeneratorMeshes(MDataBlock& data);
    void SetGeneratorParameters(MDataBlock& data);
    /// Reads the four override arrays into the generator's tables; elements beyond the strips are left out with a
    /// Warning. Returns the first failed array read.
    MStatus ReadOverrides(MDataBlock& data);

    /// The sides of the traced strips, while the input meshes are at hand.
    void UpdateStripSides();
    /// Puts the root boundary each strip was built from where the list leaves the choice to the generator (-1),
    /// so that the stored list names every strip's root edge; marks the list changed when it writes one.
    void KeepChosenRootBoundaries();

    ::Zantiv::Hirsuvel::HairFromMeshStripsGenerator generator_;
    std::vector<StripSides> stripSides_;
    // Ramps copied at each evaluation, so that the operator's threads read them without Maya.
    CachedRampAttributeFunction volumeProfile_;
    bool overridesDirty_ = false;
    bool writingRootBoundaryIndices_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
