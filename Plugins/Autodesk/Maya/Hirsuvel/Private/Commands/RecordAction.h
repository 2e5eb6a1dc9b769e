// What a recording command is asked to do: the first of clear, clear-or-record and abort present among its raw
// arguments, record when none is; and the building of the recording commands' syntax.
#pragma once

#include <maya/MArgList.h>
#include <maya/MSyntax.h>

#include <initializer_list>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

enum class RecordAction
{
    Clear,
    ClearOrRecord,
    Abort,
    Record,
};

RecordAction FindRecordAction(const MArgList& arguments);

/// A flag of a recording command's syntax: names, argument type and the text a refusal is reported with.
struct RecordFlag
{
    const char* shortName;
    const char* longName;
    MSyntax::MArgType type;
    const char* expression;
};

/// The string argument, then the flags in order; the first refused step is reported and the syntax built so far
/// returned.
MSyntax CreateRecordSyntax(std::initializer_list<RecordFlag> flags);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
