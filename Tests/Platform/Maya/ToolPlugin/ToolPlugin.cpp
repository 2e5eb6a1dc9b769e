// A plug-in with a tool: a context command whose context counts the presses it handles in each viewport, with an
// edit and query flag, and user-interface procedures that record when the host runs them.
#include <maya/MEvent.h>
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MPxContextCommand.h>
#include <maya/MPxSelectionContext.h>

namespace
{
class CountingContext : public MPxSelectionContext
{
public:
    CountingContext() { setTitleString("Counting tool"); }
    MStatus doPress(MEvent& event) override
    {
        ++legacyPresses;
        return MPxSelectionContext::doPress(event);
    }
    MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                    const MHWRender::MFrameContext& context) override
    {
        ++viewport2Presses;
        return MPxSelectionContext::doPress(event, drawManager, context);
    }
    void toolOnSetup(MEvent&) override { ++setups; }
    void toolOffCleanup() override { ++cleanups; }

    int legacyPresses = 0;
    int viewport2Presses = 0;
    int setups = 0;
    int cleanups = 0;
    int value = 0;
};

class CountingContextCommand : public MPxContextCommand
{
public:
    static void* creator() { return new CountingContextCommand(); }
    MPxContext* makeObj() override
    {
        context_ = new CountingContext();
        return context_;
    }
    MStatus appendSyntax() override
    {
        MSyntax s = syntax();
        return s.addFlag("v", "value", MSyntax::kLong);
    }
    MStatus doEditFlags() override
    {
        MArgParser args = parser();
        if (args.isFlagSet("v"))
            context_->value = args.flagArgumentInt("v", 0);
        return MS::kSuccess;
    }
    MStatus doQueryFlags() override
    {
        MArgParser args = parser();
        if (args.isFlagSet("v"))
            return setResult(context_->value);
        return setResult(context_->legacyPresses * 100 + context_->viewport2Presses);
    }

private:
    CountingContext* context_ = nullptr;
};

MStatus SetUiState(const char* state)
{
    MGlobal::setOptionVarValue("toolPluginUi", MString(state));
    return MS::kSuccess;
}
} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Hirsuvel tests", "1.0", "Any");
    MHostDeregisterMelProcedure("toolPluginCreateUI");
    MHostDeregisterMelProcedure("toolPluginDeleteUI");
    MHostRegisterMelProcedure("toolPluginCreateUI", [](const MArgList&) { return SetUiState("created"); });
    MHostRegisterMelProcedure("toolPluginDeleteUI", [](const MArgList&) { return SetUiState("deleted"); });
    MStatus status = plugin.registerContextCommand("countingTool", CountingContextCommand::creator);
    if (!status)
        return status;
    return plugin.registerUI("", "", "toolPluginCreateUI", "toolPluginDeleteUI");
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object)
{
    MFnPlugin plugin(object);
    return plugin.deregisterContextCommand("countingTool");
}
