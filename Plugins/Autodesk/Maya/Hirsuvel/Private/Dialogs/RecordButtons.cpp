#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/RecordButtons.h"

#include "Plugins/Autodesk/Maya/MelText.h"

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MString GetRecordButtonCall(const char* procedure, const MString& nodeName, RecordButtonState state)
{
    const std::string call = std::string(procedure) + " " + ToMelStringLiteral(nodeName.asChar()) + " \"" +
                             std::to_string(int(state)) + "\"";
    return MString(call.c_str());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
