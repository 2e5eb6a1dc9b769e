// HvAlembicExport: writes the hair of hair and guides shapes to an Alembic archive over a frame range from a
// script, without the file dialog of the Alembic file translator. Its flags fill the export options; the named
// shapes (or, when none is named, every hair and guides shape of the scene) go to the Maya-side Alembic export.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

inline constexpr char AlembicExportName[] = "AlembicExport";

class AlembicExport : public HvBaseCommand<AlembicExport, AlembicExportName>
{
public:
    /// The file name, then the names of the nodes to export (none: the whole scene); "-ft"/"-fromTime" and
    /// "-tt"/"-toTime" (time; the animation range by default), "-r"/"-renderVersion", "-f"/"-format" (unsigned,
    /// 0 Ogawa, 1 HDF5), "-s"/"-step" (frames, 1 by default), "-o"/"-useObjectCoordinates", "-up"/"-upDirection"
    /// (0 X, 1 Y by default, 2 Z), "-v"/"-exportVelocities", "-vic"/"-velocityIntervalCenter" and
    /// "-vil"/"-velocityIntervalLength" (frames, 0 by default).
    static MSyntax CreateSyntax();
    /// Fails, with the error shown, when the arguments cannot be parsed, the file name is empty ("Missing file
    /// name"), a flag's value cannot be read, "-upDirection" is outside 0 to 2, or the export fails (see
    /// ExportAlembic: a step not above 0, no hair shape among the names, the writer failing). Sets no result.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
