// ElementContextCommand: the context command of the parting and sink tools. It makes a tool and edits or queries
// the last one's mode (-a: add, -m: modify; -m is read after -a); a tool with flags of its own adds, edits and
// queries them after these.
#pragma once

#include <maya/MArgParser.h>
#include <maya/MPxContextCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ElementManipulatorContext;

class ElementContextCommand : public MPxContextCommand
{
public:
    MPxContext* makeObj() override;
    /// A failing addFlag is reported with its call and returned.
    MStatus appendSyntax() override;
    /// Fail with "No tool context instance was found!" before a context was made.
    MStatus doEditFlags() override;
    /// -a and -m answer whether the tool is in that mode.
    MStatus doQueryFlags() override;

protected:
    /// addLongName: the long name of -a.
    explicit ElementContextCommand(const char* addLongName)
        : addLongName_(addLongName)
    {
    }

    /// A new tool, which Maya owns.
    virtual ElementManipulatorContext* MakeContext() = 0;
    /// The tool's own flags; the bases have none.
    virtual MStatus AppendOwnFlags(MSyntax&) { return MS::kSuccess; }
    virtual MStatus EditOwnFlags(const MArgParser&) { return MS::kSuccess; }
    /// Sets the result of a query of an own flag; false when none was queried.
    virtual bool QueryOwnFlags(const MArgParser&) { return false; }

    /// The tool made last; null before makeObj.
    ElementManipulatorContext* GetContext() const { return context_; }
    /// Reports a failing addFlag with its call text; returns its status.
    static MStatus AddFlag(MSyntax& syntax, const char* shortName, const char* longName, MSyntax::MArgType argument);

private:
    const char* addLongName_;
    ElementManipulatorContext* context_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
