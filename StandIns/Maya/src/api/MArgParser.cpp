// Parsing command arguments against a syntax.
#include <maya/MArgDatabase.h>
#include <maya/MArgParser.h>

#include <maya/MGlobal.h>

#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::SetStatus;
using MayaHost::ValueOf;

namespace
{
/// The key of a flag's uses: its short name, or its long name when it has only that (a long name never equals
/// another flag's short name).
const std::string& FlagKey(const MSyntax::Flag& flag)
{
    return flag.shortName.empty() ? flag.longName : flag.shortName;
}

const char* TypeName(MSyntax::MArgType type)
{
    switch (type)
    {
    case MSyntax::kBoolean:
        return "a boolean";
    case MSyntax::kLong:
    case MSyntax::kUnsigned:
        return "an integer";
    case MSyntax::kDouble:
    case MSyntax::kDistance:
    case MSyntax::kAngle:
    case MSyntax::kTime:
        return "a number";
    default:
        return "a string";
    }
}

bool Accepts(const MArgList& args, unsigned index, MSyntax::MArgType type)
{
    MStatus s;
    switch (type)
    {
    case MSyntax::kBoolean:
        args.asBool(index, &s);
        break;
    case MSyntax::kLong:
        args.asInt(index, &s);
        if (s)
        {
            double d = args.asDouble(index);
            s = d == static_cast<double>(static_cast<long long>(d)) ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
        }
        break;
    case MSyntax::kUnsigned:
        s = args.asInt(index, &s) >= 0 && s ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
        break;
    case MSyntax::kDouble:
    case MSyntax::kDistance:
    case MSyntax::kAngle:
    case MSyntax::kTime:
        args.asDouble(index, &s);
        break;
    default:
        args.asString(index, &s);
        break;
    }
    return static_cast<bool>(s);
}

/// A reader of MArgList (asBool, asString, ...).
template <typename Value>
using Reader = Value (MArgList::*)(unsigned int, MStatus*) const;

/// Argument `index` of a flag's use (null when the flag is not set) read with one of MArgList's readers.
template <typename T, typename Value>
MStatus FlagArgument(const MArgList* use, const char* flag, unsigned index, T& result, Reader<Value> read)
{
    if (!use || index >= use->length())
        return MStatus(MS::kInvalidParameter,
                       std::string("Flag '") + (flag ? flag : "") + "' has no argument " + std::to_string(index));
    MStatus s;
    result = static_cast<T>((use->*read)(index, &s));
    return s;
}

/// A command argument read with one of MArgList's readers.
template <typename T, typename Value>
MStatus CommandArgument(const MArgList& args, unsigned index, T& result, Reader<Value> read)
{
    if (index >= args.length())
        return MStatus(MS::kInvalidParameter, "no command argument " + std::to_string(index));
    MStatus s;
    result = (args.*read)(index, &s);
    return s;
}

void CopyItem(const MArgList& from, unsigned index, MArgList& to)
{
    if (index < from.length())
        to.addItem(from.items()[index]);
}
} // namespace

MArgParser::MArgParser() = default;
MArgParser::~MArgParser() = default;

MArgParser::MArgParser(const MSyntax& syntax, const MArgList& args, MStatus* status)
    : syntax_(syntax)
{
    SetStatus(status, MS::kSuccess);
    for (unsigned i = 0; i < args.length(); ++i)
    {
        if (!args.isFlag(i))
            continue;
        std::string name = args.asString(i).asChar();
        if ((name == "-q" || name == "-query") && syntax.canQuery())
            query_ = true;
        if ((name == "-e" || name == "-edit") && syntax.canEdit())
            edit_ = true;
    }
    if (query_ && edit_)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "The -query and -edit flags cannot be used together"));
        return;
    }
    std::vector<unsigned> positional;
    for (unsigned i = 0; i < args.length(); ++i)
    {
        if (!args.isFlag(i))
        {
            positional.push_back(i);
            continue;
        }
        std::string name = args.asString(i).asChar();
        if (((name == "-q" || name == "-query") && syntax.canQuery()) ||
            ((name == "-e" || name == "-edit") && syntax.canEdit()))
            continue;
        const MSyntax::Flag* flag = syntax.findFlag(name);
        if (!flag)
        {
            SetStatus(status, MStatus(MS::kInvalidParameter, "Invalid flag '" + name + "'"));
            return;
        }
        std::size_t count = flag->args.size();
        if (query_ && !flag->queryWithArgs)
            count = 0;
        auto& uses = flags_[FlagKey(*flag)];
        if (!uses.empty() && !flag->multiUse)
        {
            SetStatus(status, MStatus(MS::kInvalidParameter, "Flag '" + name + "' can only be used once"));
            return;
        }
        MArgList values;
        for (std::size_t k = 0; k < count; ++k)
        {
            unsigned at = i + 1 + static_cast<unsigned>(k);
            bool optional = query_ && flag->queryArgsOptional;
            if (at >= args.length() || (args.isFlag(at) && flag->args[k] != MSyntax::kString))
            {
                if (optional)
                    break;
                SetStatus(status, MStatus(MS::kInvalidParameter, "Flag '" + name + "' must be passed " +
                                                                     std::to_string(count) + " argument(s)"));
                return;
            }
            if (!Accepts(args, at, flag->args[k]))
            {
                SetStatus(status,
                          MStatus(MS::kInvalidParameter, "Flag '" + name + "' expects " + TypeName(flag->args[k]) +
                                                             ", got '" + args.asString(at).asChar() + "'"));
                return;
            }
            CopyItem(args, at, values);
        }
        i += static_cast<unsigned>(values.length());
        uses.push_back(values);
    }
    std::size_t commandArgCount = syntax.args().size();
    for (std::size_t k = 0; k < positional.size(); ++k)
    {
        unsigned at = positional[k];
        if (k < commandArgCount)
        {
            if (!Accepts(args, at, syntax.args()[k]))
            {
                SetStatus(status, MStatus(MS::kInvalidParameter, std::string("Argument ") + std::to_string(k + 1) +
                                                                     " must be " + TypeName(syntax.args()[k])));
                return;
            }
            CopyItem(args, at, commandArgs_);
        }
        else if (syntax.objectFormat() != MSyntax::kNone && syntax.objectFormat() != MSyntax::kInvalidObjectFormat)
        {
            const auto& item = args.items()[at];
            if (item.kind == MArgList::Item::kStringArray)
                for (const auto& s : item.strings)
                    objects_.append(MString(s.c_str()));
            else
                objects_.append(args.asString(at));
        }
        else
        {
            SetStatus(status, MStatus(MS::kInvalidParameter,
                                      std::string("Too many arguments: '") + args.asString(at).asChar() + "'"));
            return;
        }
    }
    if (commandArgs_.length() < commandArgCount && !query_)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter,
                                  "The command needs " + std::to_string(commandArgCount) + " argument(s)"));
        return;
    }
    if (objects_.length() > syntax.maxObjects())
        SetStatus(status, MStatus(MS::kInvalidParameter, "Too many objects given"));
}

const MArgList* MArgParser::flagUse(const char* flag, unsigned int use) const
{
    const MSyntax::Flag* f = syntax_.findFlag(flag ? flag : "");
    if (!f)
        return nullptr;
    auto it = flags_.find(FlagKey(*f));
    if (it == flags_.end() || use >= it->second.size())
        return nullptr;
    return &it->second[use];
}

bool MArgParser::isFlagSet(const char* flag, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return flagUse(flag, 0) != nullptr;
}

bool MArgParser::isEdit(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return edit_;
}

bool MArgParser::isQuery(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return query_;
}

unsigned int MArgParser::numberOfFlagsUsed() const
{
    return static_cast<unsigned int>(flags_.size());
}

unsigned int MArgParser::numberOfFlagUses(const char* flag) const
{
    const MSyntax::Flag* f = syntax_.findFlag(flag ? flag : "");
    if (!f)
        return 0;
    auto it = flags_.find(FlagKey(*f));
    return it == flags_.end() ? 0u : static_cast<unsigned int>(it->second.size());
}

MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, bool& result) const
{
    return FlagArgument(flagUse(flag, 0), flag, index, result, &MArgList::asBool);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, int& result) const
{
    return FlagArgument(flagUse(flag, 0), flag, index, result, &MArgList::asInt);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, unsigned int& result) const
{
    return FlagArgument(flagUse(flag, 0), flag, index, result, &MArgList::asInt);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, double& result) const
{
    return FlagArgument(flagUse(flag, 0), flag, index, result, &MArgList::asDouble);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, MString& result) const
{
    return FlagArgument(flagUse(flag, 0), flag, index, result, &MArgList::asString);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, MDistance& result) const
{
    return FlagArgument(flagUse(flag, 0), flag, index, result, &MArgList::asDistance);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, MAngle& result) const
{
    return FlagArgument(flagUse(flag, 0), flag, index, result, &MArgList::asAngle);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, MTime& result) const
{
    return FlagArgument(flagUse(flag, 0), flag, index, result, &MArgList::asTime);
}

bool MArgParser::flagArgumentBool(const char* flag, unsigned int index, MStatus* status) const
{
    return ValueOf<bool>(status, [&](bool& v) { return getFlagArgument(flag, index, v); });
}
int MArgParser::flagArgumentInt(const char* flag, unsigned int index, MStatus* status) const
{
    return ValueOf<int>(status, [&](int& v) { return getFlagArgument(flag, index, v); });
}
double MArgParser::flagArgumentDouble(const char* flag, unsigned int index, MStatus* status) const
{
    return ValueOf<double>(status, [&](double& v) { return getFlagArgument(flag, index, v); });
}
MString MArgParser::flagArgumentString(const char* flag, unsigned int index, MStatus* status) const
{
    return ValueOf<MString>(status, [&](MString& v) { return getFlagArgument(flag, index, v); });
}

MStatus MArgParser::getFlagArgumentList(const char* flag, unsigned int use, MArgList& args) const
{
    const MArgList* list = flagUse(flag, use);
    if (!list)
        return MStatus(MS::kInvalidParameter, std::string("Flag '") + (flag ? flag : "") + "' was not used that often");
    args = *list;
    return MS::kSuccess;
}

MStatus MArgParser::getCommandArgument(unsigned int index, bool& result) const
{
    return CommandArgument(commandArgs_, index, result, &MArgList::asBool);
}
MStatus MArgParser::getCommandArgument(unsigned int index, int& result) const
{
    return CommandArgument(commandArgs_, index, result, &MArgList::asInt);
}
MStatus MArgParser::getCommandArgument(unsigned int index, double& result) const
{
    return CommandArgument(commandArgs_, index, result, &MArgList::asDouble);
}
MStatus MArgParser::getCommandArgument(unsigned int index, MString& result) const
{
    return CommandArgument(commandArgs_, index, result, &MArgList::asString);
}
MStatus MArgParser::getCommandArgument(unsigned int index, MDistance& result) const
{
    return CommandArgument(commandArgs_, index, result, &MArgList::asDistance);
}
MStatus MArgParser::getCommandArgument(unsigned int index, MAngle& result) const
{
    return CommandArgument(commandArgs_, index, result, &MArgList::asAngle);
}
MStatus MArgParser::getCommandArgument(unsigned int index, MTime& result) const
{
    return CommandArgument(commandArgs_, index, result, &MArgList::asTime);
}

bool MArgParser::commandArgumentBool(unsigned int index, MStatus* status) const
{
    return ValueOf<bool>(status, [&](bool& v) { return getCommandArgument(index, v); });
}
int MArgParser::commandArgumentInt(unsigned int index, MStatus* status) const
{
    return ValueOf<int>(status, [&](int& v) { return getCommandArgument(index, v); });
}
double MArgParser::commandArgumentDouble(unsigned int index, MStatus* status) const
{
    return ValueOf<double>(status, [&](double& v) { return getCommandArgument(index, v); });
}
MString MArgParser::commandArgumentString(unsigned int index, MStatus* status) const
{
    return ValueOf<MString>(status, [&](MString& v) { return getCommandArgument(index, v); });
}

MStatus MArgParser::getObjects(MStringArray& result) const
{
    result = objects_;
    return MS::kSuccess;
}

MArgDatabase::MArgDatabase() = default;
MArgDatabase::~MArgDatabase() = default;

MArgDatabase::MArgDatabase(const MSyntax& syntax, const MArgList& args, MStatus* status)
    : MArgParser(syntax, args, status)
{
    if (status && !*status)
        return;
    if (syntax.objectFormat() == MSyntax::kSelectionList)
    {
        for (const auto& name : objects_)
        {
            MStatus s = selection_.add(name);
            if (!s)
            {
                SetStatus(status, s);
                return;
            }
        }
        if (objects_.length() == 0 && syntax.selectionAsDefault())
            MGlobal::getActiveSelectionList(selection_);
    }
    unsigned count = syntax.objectFormat() == MSyntax::kSelectionList ? selection_.length() : objects_.length();
    if (count < syntax.minObjects())
        SetStatus(status, MStatus(MS::kInvalidParameter,
                                  "The command needs at least " + std::to_string(syntax.minObjects()) + " object(s)"));
}

MStatus MArgDatabase::getObjects(MSelectionList& result) const
{
    result = selection_;
    return MS::kSuccess;
}

MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index, MSelectionList& result) const
{
    MString name;
    MStatus s = MArgParser::getFlagArgument(flag, index, name);
    if (!s)
        return s;
    result.clear();
    return result.add(name);
}

MStatus MArgDatabase::getCommandArgument(unsigned int index, MSelectionList& result) const
{
    MString name;
    MStatus s = MArgParser::getCommandArgument(index, name);
    if (!s)
        return s;
    result.clear();
    return result.add(name);
}
