// The dataStructure command: makes metadata structures (from a string or a file in the raw format), removes them
// (one or all) and answers queries about them (names, members and their types, definitions, the file a structure
// came from); each change is undoable.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/commands/DataStructures.h"
#include "StandIns/Maya/src/graph/Scene.h"

namespace MayaHost
{
namespace
{
const std::set<std::string>& MemberTypes()
{
    static const std::set<std::string> types = {"bool",   "int8",           "int16",           "int32",  "int64",
                                                "uint8",  "uint16",         "uint32",          "uint64", "float",
                                                "double", "floatMatrix4x4", "doubleMatrix4x4", "string"};
    return types;
}

std::vector<std::string> SplitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

/// "type", "type[n]", "type=name" or "type[n]=name".
MStatus ParseMember(const std::string& text, DataStructureMember& member)
{
    auto equals = text.find('=');
    std::string type = text.substr(0, equals);
    member.name = equals == std::string::npos ? std::string() : text.substr(equals + 1);
    auto open = type.find('[');
    if (open != std::string::npos)
    {
        if (type.back() != ']')
            return MStatus(MS::kInvalidParameter, "dataStructure: a bad dimension in '" + text + "'");
        std::string digits = type.substr(open + 1, type.size() - open - 2);
        if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), ::isdigit) ||
            std::stoul(digits) == 0)
            return MStatus(MS::kInvalidParameter, "dataStructure: a bad dimension in '" + text + "'");
        member.dimension = static_cast<unsigned>(std::stoul(digits));
        type = type.substr(0, open);
    }
    member.type = type;
    if (!MemberTypes().count(type))
        return MStatus(MS::kInvalidParameter, "dataStructure: unknown member type '" + type + "'");
    if (member.name.empty())
        return MStatus(MS::kInvalidParameter, "dataStructure: the member '" + text + "' has no name");
    return MS::kSuccess;
}

std::vector<std::pair<std::string, std::string>>& Structures()
{
    return Session::Get().scene().dataStructures;
}

std::map<std::string, std::string>& Files()
{
    return Session::Get().scene().dataStructureFiles;
}

std::vector<std::pair<std::string, std::string>>::iterator FindStructure(const std::string& name)
{
    auto& all = Structures();
    return std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.first == name; });
}

class DataStructureCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery(true);
        s.addFlag("as", "asString", MSyntax::kString);
        s.addFlag("af", "asFile", MSyntax::kString);
        s.addFlag("fmt", "format", MSyntax::kString);
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("lmn", "listMemberNames", MSyntax::kString);
        s.makeFlagQueryWithFullArgs("lmn", false);
        s.makeFlagQueryWithFullArgs("n", true);
        s.makeFlagQueryWithFullArgs("fmt", true);
        s.addFlag("dt", "dataType");
        s.addFlag("rem", "remove");
        s.addFlag("ra", "removeAll");
        return s;
    }
    bool isUndoable() const override { return changed_; }
    MStatus undoIt() override
    {
        std::swap(Structures(), other_);
        std::swap(Files(), otherFiles_);
        return MS::kSuccess;
    }
    MStatus redoIt() override { return undoIt(); }

    MStatus run(const MArgDatabase& db) override
    {
        std::string format = FlagString(db, "fmt", "raw");
        if (!db.isQuery() && format != "raw")
            return MStatus(MS::kInvalidParameter, "dataStructure: unknown format '" + format + "'");
        if (db.isQuery())
            return query(db);
        auto before = Structures();
        auto filesBefore = Files();
        MStatus status = change(db);
        if (status && (before != Structures() || filesBefore != Files()))
        {
            other_ = std::move(before);
            otherFiles_ = std::move(filesBefore);
            changed_ = true;
        }
        return status;
    }

private:
    MStatus change(const MArgDatabase& db)
    {
        if (db.isFlagSet("ra"))
        {
            Structures().clear();
            Files().clear();
            return MS::kSuccess;
        }
        if (db.isFlagSet("rem"))
        {
            auto it = FindStructure(FlagString(db, "n"));
            if (it == Structures().end())
                return MStatus(MS::kInvalidParameter,
                               "dataStructure: no structure is named '" + FlagString(db, "n") + "'");
            Files().erase(it->first);
            Structures().erase(it);
            return MS::kSuccess;
        }
        std::string text = FlagString(db, "as");
        if (db.isFlagSet("af"))
        {
            std::ifstream file(FlagString(db, "af"));
            std::stringstream content;
            content << file.rdbuf();
            if (!file)
                return MStatus(MS::kInvalidParameter, "dataStructure: cannot read " + FlagString(db, "af"));
            text = content.str();
            text.erase(std::remove_if(text.begin(), text.end(), ::isspace), text.end());
        }
        if (text.empty())
            return MStatus(MS::kInvalidParameter, "dataStructure: -asString or -asFile is needed");
        const std::size_t count = Structures().size();
        MStatus status = AddDataStructure(text);
        if (!status)
            return status;
        const std::string name = DataStructureName(text);
        // An exact copy of a structure made already leaves it as it was, its file included.
        if (db.isFlagSet("af") && Structures().size() != count)
            Files()[name] = FlagString(db, "af");
        setResult(MString(name.c_str()));
        return status;
    }

    MStatus query(const MArgDatabase& db)
    {
        if (db.isFlagSet("fmt") && !db.isFlagSet("as"))
        {
            MStringArray formats;
            formats.append("raw");
            setResult(formats);
            return MS::kSuccess;
        }
        std::string name = db.isFlagSet("lmn") ? FlagString(db, "lmn") : FlagString(db, "n");
        if (db.isFlagSet("lmn") || db.isFlagSet("as") || db.isFlagSet("af"))
        {
            auto it = FindStructure(name);
            DataStructure structure;
            if (it == Structures().end() || !ParseDataStructure(it->second, structure))
                return MStatus(MS::kInvalidParameter, "dataStructure: no structure is named '" + name + "'");
            if (db.isFlagSet("as"))
            {
                setResult(MString(structure.raw().c_str()));
                return MS::kSuccess;
            }
            if (db.isFlagSet("af"))
            {
                // The file the structure was read from; empty for one made from a string.
                auto file = Files().find(name);
                setResult(MString(file == Files().end() ? "" : file->second.c_str()));
                return MS::kSuccess;
            }
            // The member names, each followed by its type with -dataType.
            MStringArray members;
            for (const auto& member : structure.members)
            {
                members.append(MString(member.name.c_str()));
                if (db.isFlagSet("dt"))
                    members.append(MString(member.typeText().c_str()));
            }
            setResult(members);
            return MS::kSuccess;
        }
        MStringArray names;
        for (const auto& s : Structures())
            names.append(MString(s.first.c_str()));
        setResult(names);
        return MS::kSuccess;
    }

    static std::string DataStructureName(const std::string& text)
    {
        DataStructure structure;
        ParseDataStructure(text, structure);
        return structure.name;
    }

    bool changed_ = false;
    std::vector<std::pair<std::string, std::string>> other_;
    std::map<std::string, std::string> otherFiles_;
};
} // namespace

std::string DataStructureMember::typeText() const
{
    return type + (dimension == 1 ? "" : "[" + std::to_string(dimension) + "]");
}

std::string DataStructure::raw() const
{
    std::string out = "name=" + name;
    for (const auto& member : members)
        out += ":" + member.typeText() + "=" + member.name;
    return out;
}

MStatus ParseDataStructure(const std::string& text, DataStructure& structure)
{
    std::vector<std::string> parts = SplitText(text, ':');
    if (parts.empty() || parts[0].compare(0, 5, "name=") != 0 || parts[0].size() == 5)
        return MStatus(MS::kInvalidParameter, "dataStructure: the definition must start with name=<structure name>");
    structure = DataStructure();
    structure.name = parts[0].substr(5);
    std::set<std::string> names;
    for (std::size_t i = 1; i < parts.size(); ++i)
    {
        DataStructureMember member;
        MStatus status = ParseMember(parts[i], member);
        if (!status)
            return status;
        if (!names.insert(member.name).second)
            return MStatus(MS::kInvalidParameter, "dataStructure: the member '" + member.name + "' is given twice");
        structure.members.push_back(member);
    }
    if (structure.members.empty())
        return MStatus(MS::kInvalidParameter, "dataStructure: the structure " + structure.name + " has no members");
    return MS::kSuccess;
}

MStatus AddDataStructure(const std::string& text)
{
    DataStructure structure;
    MStatus status = ParseDataStructure(text, structure);
    if (!status)
        return status;
    auto it = FindStructure(structure.name);
    if (it != Structures().end())
        return it->second == structure.raw()
                   ? MStatus(MS::kSuccess)
                   : MStatus(MS::kInvalidParameter,
                             "dataStructure: another structure is named '" + structure.name + "' already");
    Structures().emplace_back(structure.name, structure.raw());
    return MS::kSuccess;
}

void RegisterDataStructureCommand(Session& session)
{
    AddBuiltinCommand(session, "dataStructure", CreateCommand<DataStructureCommand>, DataStructureCommand::Syntax);
}

} // namespace MayaHost
