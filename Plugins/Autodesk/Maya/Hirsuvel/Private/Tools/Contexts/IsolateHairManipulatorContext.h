// IsolateHairManipulatorContext: the isolate-hair tool. The artist picks strands of the hair a hair-generating
// node (HairFromGuidesNode, BakedHairNode) outputs by click, lasso, marquee or circle; the picked strands become
// the node's isolated strands through one HvIsolateHair command. A Control-pick takes the picked strands out of
// the current isolation instead. The tool also reads and sets the node's two visibility rates.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContext.h"

#include <maya/MPlug.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class IsolateHairManipulatorContext : public HvSelectionContext
{
public:
    static constexpr const char* CommandName = "HvIsolateHairTool";

    IsolateHairManipulatorContext();
    ~IsolateHairManipulatorContext() override;

    /// Takes a target from the selection, else the first HairFromGuidesNode of the selected stack.
    void toolOnSetup(MEvent& event) override;
    /// Forgets the rate plugs and the target.
    MStatus deleteManipulators() override;
    void getClassName(MString& name) const override;
    /// The base's rules; an accepted target also gives the two rate plugs.
    MStatus SetTargetNode(const MObject& node) override;
    void GetTargetNodeTypes(MStringArray& types) const override;
    void GetRequiredAttributes(MStringArray& attributes) const override;
    /// Isolates the strands the region picked (see the header comment). Fails without a connected output below
    /// the target's display shape, without hair on it, or without a tool command; a failed Maya call is reported.
    MStatus FinalizeSelection(MEvent& event) override;

    /// The target's isolatedVisibilityRate, 1 without a target.
    float GetIsolatedVisibilityRate() const;
    /// The target's culledVisibilityRate, 0 without a target.
    float GetCulledVisibilityRate() const;
    const MPlug& GetIsolatedVisibilityRatePlug() const { return isolatedVisibilityRatePlug_; }
    const MPlug& GetCulledVisibilityRatePlug() const { return culledVisibilityRatePlug_; }

private:
    MPlug isolatedVisibilityRatePlug_;
    MPlug culledVisibilityRatePlug_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
