// help: the synopsis of a command (its flags with their argument types, from the command's syntax) and, with
// -list, the names of the commands that match a pattern.
#include <algorithm>
#include <iomanip>
#include <sstream>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"

namespace MayaHost
{
namespace
{
/// The word a synopsis uses for an argument type.
const char* ArgumentWord(MSyntax::MArgType type)
{
    switch (type)
    {
    case MSyntax::kBoolean:
        return "on|off";
    case MSyntax::kLong:
        return "Int";
    case MSyntax::kUnsigned:
        return "UnsignedInt";
    case MSyntax::kDouble:
        return "Float";
    case MSyntax::kDistance:
        return "Length";
    case MSyntax::kAngle:
        return "Angle";
    case MSyntax::kTime:
        return "Time";
    case MSyntax::kSelectionItem:
        return "Object";
    default:
        return "String";
    }
}

/// "Synopsis: name [flags] [String...]" and a line per flag: short and long name, argument types, and whether it
/// may be given more than once.
std::string Synopsis(const std::string& name, const MSyntax& syntax)
{
    std::ostringstream out;
    out << "\nSynopsis: " << name << (syntax.flags().empty() ? "" : " [flags]");
    for (MSyntax::MArgType type : syntax.args())
        out << " " << ArgumentWord(type);
    if (syntax.objectFormat() == MSyntax::kStringObjects || syntax.objectFormat() == MSyntax::kSelectionList)
        out << " [String...]";
    out << "\n";
    if (syntax.flags().empty() && !syntax.canEdit() && !syntax.canQuery())
        return out.str();
    out << "Flags:\n";
    auto line = [&out](const std::string& shortName, const std::string& longName, const std::string& rest)
    {
        out << std::setw(5) << ("-" + shortName) << " " << std::left << std::setw(26) << ("-" + longName) << std::right
            << rest << "\n";
    };
    if (syntax.canEdit())
        line("e", "edit", "");
    if (syntax.canQuery())
        line("q", "query", "");
    for (const auto& flag : syntax.flags())
    {
        std::string rest;
        for (MSyntax::MArgType type : flag.args)
            rest += (rest.empty() ? "" : " ") + std::string(ArgumentWord(type));
        if (flag.multiUse)
            rest += rest.empty() ? "(multi-use)" : " (multi-use)";
        line(flag.shortName, flag.longName, rest);
    }
    return out.str();
}

class HelpCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("l", "list");
        s.addFlag("so", "syntaxOnly");
        s.addFlag("doc", "documentation");
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        Session& session = Session::Get();
        MStringArray names = ObjectNames(db);
        if (db.isFlagSet("l"))
        {
            const std::string pattern = names.length() ? names[0].asChar() : "*";
            MStringArray matching;
            for (const auto& command : session.commandNames())
                if (WildcardMatch(pattern, command))
                    matching.append(MString(command.c_str()));
            setResult(matching);
            return MS::kSuccess;
        }
        if (db.isFlagSet("doc"))
            return MStatus(MS::kNotImplemented, "help: the host has no documentation browser; help <command> shows "
                                                "the command's synopsis");
        if (names.length() == 0)
        {
            setResult(MString("help <command>: the synopsis of a command; help -list <pattern>: the commands that "
                              "match a pattern."));
            return MS::kSuccess;
        }
        const std::string name = names[0].asChar();
        const CommandType* command = session.findCommand(name);
        if (!command)
            return MStatus(MS::kInvalidParameter, "help: no command named '" + name + "' was found");
        setResult(MString(Synopsis(name, command->syntax ? command->syntax() : MSyntax()).c_str()));
        return MS::kSuccess;
    }
};
} // namespace

void RegisterHelpCommand(Session& session)
{
    AddBuiltinCommand(session, "help", CreateCommand<HelpCommand>, HelpCommand::Syntax);
}

} // namespace MayaHost
