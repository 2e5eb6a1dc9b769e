// Undo chunks over MEL's undoInfo.
#include "Plugins/Autodesk/Maya/ScopedUndoChunk.h"

#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/MGlobal.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya
{

ScopedUndoChunk::ScopedUndoChunk(std::string_view name, bool enable)
{
    if (!enable)
    {
        return;
    }
    std::string command = "undoInfo -openChunk";
    if (!name.empty())
    {
        command = "undoInfo -chunkName " + ToMelStringLiteral(name) + " -openChunk";
    }
    open_ = static_cast<bool>(MGlobal::executeCommand(MString(command.c_str()), false, false));
}

ScopedUndoChunk::~ScopedUndoChunk()
{
    if (open_)
    {
        MGlobal::executeCommand("undoInfo -closeChunk", false, false);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya
