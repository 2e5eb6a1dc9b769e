#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/RecordAction.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

RecordAction FindRecordAction(const MArgList& arguments)
{
    const auto present = [&](const char* shortName, const char* longName)
    { return arguments.flagIndex(shortName, longName) != MArgList::kInvalidArgIndex; };
    if (present("-c", "-clear"))
    {
        return RecordAction::Clear;
    }
    if (present("-cr", "-clearOrRecord"))
    {
        return RecordAction::ClearOrRecord;
    }
    if (present("-a", "-abort"))
    {
        return RecordAction::Abort;
    }
    return RecordAction::Record;
}

MSyntax CreateRecordSyntax(std::initializer_list<RecordFlag> flags)
{
    MSyntax result;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(result.addArg(MSyntax::kString), "result.addArg( MSyntax::kString )"))
    {
        return result;
    }
    for (const RecordFlag& flag : flags)
    {
        if (!ZANTIV_CHECK_MSTATUS_TEXT(result.addFlag(flag.shortName, flag.longName, flag.type), flag.expression))
        {
            return result;
        }
    }
    return result;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
