// HvExportHairForMaxwell: run by the Maxwell renderer's Maya exporter for a hair shape (the shape names it in its
// "maxwellCustomExportMEL" attribute). In the exporter's object phase it creates one Maxwell hair object from the
// strands; in its motion-blur phase it adds the strands' positions at the second time. Not undoable.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Maxwell
{
class IMayaApi;
} // namespace Maxwell

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ExportHairForMaxwellCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvExportHairForMaxwell";

    /// Exactly one object, not taken from the selection; no flags.
    static MSyntax CreateSyntax();
    /// Fails (with "Hirsuvel cannot load Maxwell API." when the interface cannot be bound, "Failed to create
    /// Maxwell hair object." when the object is refused, silently otherwise) when the node is no hair shape, the
    /// exporter gives no object or a step of the export fails.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
    static MStatus CreateHairObject(::Maxwell::IMayaApi& api, const MDagPath& path);
    static MStatus UpdateMotionBlur(::Maxwell::IMayaApi& api, const MDagPath& path);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
