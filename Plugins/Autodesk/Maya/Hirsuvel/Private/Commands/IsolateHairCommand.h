// IsolateHairCommand (HvIsolateHair): the undoable tool command of the isolate-hair tool. It writes the ids of the
// isolated strands and, when given, the visibility rates of the isolated and of the other strands to a
// hair-generating node; undo puts back what the node held before.
//
// MEL: HvIsolateHair [-ivr rate] [-cvr rate] count id... node. The tool journals its picks in that form, so the
// journal replays.
#pragma once

#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MPxToolCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class IsolateHairCommand : public MPxToolCommand
{
public:
    static constexpr const char* CommandName = "HvIsolateHair";
    static constexpr const char* IsolatedVisibilityRateFlag = "-ivr";
    static constexpr const char* IsolatedVisibilityRateFlagLong = "-isolatedVisibilityRate";
    static constexpr const char* CulledVisibilityRateFlag = "-cvr";
    static constexpr const char* CulledVisibilityRateFlagLong = "-culledVisibilityRate";

    IsolateHairCommand();
    ~IsolateHairCommand() override;
    static void* Create();
    /// The two rate flags (doubles) and any number of plain arguments (count, ids, node name).
    static MSyntax NewSyntax();

    /// Reads the rates, the ids and the node, then applies them. Fails (reported) on a bad flag value, a count or
    /// id that is no integer, a count that does not match the arguments, or a name that names no node.
    MStatus doIt(const MArgList& args) override;
    /// Writes the ids (a null object for none) and the rates that are not negative.
    MStatus redoIt() override;
    /// Puts back the ids and the rates read from the node.
    MStatus undoIt() override;
    bool isUndoable() const override { return true; }
    /// Journals the command as its MEL form.
    MStatus finalize() override;

    /// Takes the node's plugs and what they hold now as the state to restore on undo.
    void SetNode(const MObject& node);
    void SetSelection(const MIntArray& ids) { selection_ = ids; }
    const MIntArray& GetSelection() const { return selection_; }
    const MIntArray& GetPreviousSelection() const { return prevSelection_; }
    /// A negative rate leaves the node's rate as it is.
    void SetIsolatedVisibilityRate(float rate) { ivr_ = rate; }
    void SetCulledVisibilityRate(float rate) { cvr_ = rate; }

private:
    MStatus ReadArguments(const MArgList& args, MString& nodeName);

    MPlug isolatedStrandIdsPlug_;
    MPlug isolatedVisibilityRatePlug_;
    MPlug culledVisibilityRatePlug_;
    MIntArray selection_;
    MIntArray prevSelection_;
    float ivr_ = -1.0f;
    float prevIvr_ = -1.0f;
    float cvr_ = -1.0f;
    float prevCvr_ = -1.0f;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
