// System commands: about, evaluationManager, optionVar, getFileList, loadPlugin, unloadPlugin, pluginInfo,
// currentTime, source, flushIdleQueue, and the scene-file header commands requires, fileInfo and currentUnit.
#include <algorithm>
#include <dirent.h>

#include <maya/MAngle.h>
#include <maya/MAnimControl.h>
#include <maya/MDistance.h>
#include <maya/MGlobal.h>
#include <maya/MTime.h>

#include "Platform/Maya/src/commands/BuiltinCommand.h"
#include "Platform/Maya/src/commands/MelInterpreter.h"
#include "Platform/Maya/src/graph/Plugin.h"
#include "Platform/Maya/src/graph/SelectionNames.h"

namespace MayaHost
{
namespace
{
class AboutCommand : public MPxCommand
{
public:
    static void* Create() { return new AboutCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("b", "batch");
        s.addFlag("v", "version");
        s.addFlag("iv", "installedVersion");
        s.addFlag("os", "operatingSystem");
        s.addFlag("x64", "is64");
        s.addFlag("api", "apiVersion");
        s.addFlag("p", "product");
        s.addFlag("li", "linux");
        s.addFlag("win", "windows");
        s.addFlag("mac", "macOS");
        s.addFlag("q", "query");
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        if (db.isFlagSet("b"))
            setResult(true);
        else if (db.isFlagSet("v"))
            setResult(MString("2019"));
        else if (db.isFlagSet("iv"))
            setResult(MString("Maya 2019 headless host"));
        else if (db.isFlagSet("os"))
            setResult(MString("linux64"));
        else if (db.isFlagSet("x64"))
            setResult(true);
        else if (db.isFlagSet("api"))
            setResult(MAYA_API_VERSION);
        else if (db.isFlagSet("p"))
            setResult(MString("Maya headless host"));
        else if (db.isFlagSet("li"))
            setResult(true);
        else if (db.isFlagSet("win") || db.isFlagSet("mac"))
            setResult(false);
        else
            return MStatus(MS::kInvalidParameter, "about: a flag naming what to report is needed");
        return MS::kSuccess;
    }
};

class EvaluationManagerCommand : public MPxCommand
{
public:
    static void* Create() { return new EvaluationManagerCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery();
        s.addFlag("m", "mode", MSyntax::kString);
        s.addFlag("e", "enabled", MSyntax::kBoolean);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        Session& session = Session::Get();
        if (db.isQuery())
        {
            if (db.isFlagSet("e"))
                setResult(session.evaluationMode != "off");
            else
                setResult(MStringArray(1, MString(session.evaluationMode.c_str())));
            return MS::kSuccess;
        }
        if (db.isFlagSet("m"))
        {
            std::string mode = db.flagArgumentString("m", 0).asChar();
            if (mode != "off" && mode != "serial" && mode != "parallel" && mode != "serialUncached")
                return MStatus(MS::kInvalidParameter, "evaluationManager: unknown mode '" + mode + "'");
            session.evaluationMode = mode == "serialUncached" ? "serial" : mode;
            setResult(MStringArray(1, MString(session.evaluationMode.c_str())));
        }
        return MS::kSuccess;
    }
};

class OptionVarCommand : public MPxCommand
{
public:
    static void* Create() { return new OptionVarCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("iv", "intValue", MSyntax::kString, MSyntax::kLong);
        s.addFlag("fv", "floatValue", MSyntax::kString, MSyntax::kDouble);
        s.addFlag("sv", "stringValue", MSyntax::kString, MSyntax::kString);
        s.makeFlagMultiUse("iv");
        s.makeFlagMultiUse("fv");
        s.makeFlagMultiUse("sv");
        s.enableQuery();
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        s.addFlag("ex", "exists", MSyntax::kString);
        s.addFlag("rm", "remove", MSyntax::kString);
        s.addFlag("l", "list");
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        Session& session = Session::Get();
        auto& types = Types();
        for (const char* flag : {"iv", "fv", "sv"})
            for (unsigned i = 0; i < db.numberOfFlagUses(flag); ++i)
            {
                MArgList use;
                db.getFlagArgumentList(flag, i, use);
                std::string name = use.asString(0).asChar();
                session.optionVars[name] = use.asString(1).asChar();
                types[name] = flag[0];
            }
        MStringArray objects;
        db.getObjects(objects);
        if (db.isQuery())
        {
            // optionVar -q name
            if (objects.length() == 0)
                return MStatus(MS::kInvalidParameter, "optionVar: -query needs the name of a variable");
            std::string name = objects[0].asChar();
            auto it = session.optionVars.find(name);
            if (it == session.optionVars.end())
            {
                setResult(0);
                return MS::kSuccess;
            }
            char type = types.count(name) ? types[name] : 's';
            if (type == 'i')
                setResult(std::atoi(it->second.c_str()));
            else if (type == 'f')
                setResult(std::atof(it->second.c_str()));
            else
                setResult(MString(it->second.c_str()));
        }
        else if (db.isFlagSet("ex"))
            setResult(session.optionVars.count(db.flagArgumentString("ex", 0).asChar()) != 0);
        else if (db.isFlagSet("rm"))
            session.optionVars.erase(db.flagArgumentString("rm", 0).asChar());
        else if (db.isFlagSet("l"))
        {
            MStringArray names;
            for (const auto& v : session.optionVars)
                names.append(MString(v.first.c_str()));
            setResult(names);
        }
        return MS::kSuccess;
    }

private:
    static std::map<std::string, char>& Types()
    {
        static std::map<std::string, char> types;
        return types;
    }
};

class GetFileListCommand : public MPxCommand
{
public:
    static void* Create() { return new GetFileListCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("fld", "folder", MSyntax::kString);
        s.addFlag("fs", "filespec", MSyntax::kString);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        std::string folder = db.isFlagSet("fld") ? db.flagArgumentString("fld", 0).asChar() : ".";
        std::string pattern = db.isFlagSet("fs") ? db.flagArgumentString("fs", 0).asChar() : "*";
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(folder.c_str()))
        {
            while (dirent* entry = ::readdir(dir))
            {
                std::string name = entry->d_name;
                if (name == "." || name == "..")
                    continue;
                if (WildcardMatch(pattern, name))
                    names.push_back(name);
            }
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
        MStringArray result;
        for (const auto& n : names)
            result.append(MString(n.c_str()));
        setResult(result);
        return MS::kSuccess;
    }
};

class LoadPluginCommand : public MPxCommand
{
public:
    static void* Create() { return new LoadPluginCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("qt", "quiet");
        s.addFlag("n", "name", MSyntax::kString);
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        MStringArray names;
        db.getObjects(names);
        std::string name;
        status = LoadPlugin(names[0].asChar(), &name);
        if (!status)
            return status;
        setResult(MStringArray(1, MString(name.c_str())));
        return MS::kSuccess;
    }
};

class UnloadPluginCommand : public MPxCommand
{
public:
    static void* Create() { return new UnloadPluginCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("f", "force");
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        MStringArray names;
        db.getObjects(names);
        status = UnloadPlugin(names[0].asChar(), db.isFlagSet("f"));
        if (status)
            setResult(MStringArray(1, names[0]));
        return status;
    }
};

class PluginInfoCommand : public MPxCommand
{
public:
    static void* Create() { return new PluginInfoCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery();
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("l", "loaded");
        s.addFlag("p", "path");
        s.addFlag("v", "version");
        s.addFlag("vd", "vendor");
        s.addFlag("ls", "listPlugins");
        s.addFlag("dn", "dependNode");
        s.addFlag("c", "command");
        s.addFlag("rg", "registered");
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        Session& session = Session::Get();
        if (db.isFlagSet("ls"))
        {
            MStringArray names;
            for (const auto& p : session.plugins())
                if (p->loaded && !p->builtin)
                    names.append(MString(p->name.c_str()));
            setResult(names);
            return MS::kSuccess;
        }
        MStringArray objects;
        db.getObjects(objects);
        std::string name =
            db.isFlagSet("n") ? db.flagArgumentString("n", 0).asChar() : (objects.length() ? objects[0].asChar() : "");
        Plugin* plugin = session.findPlugin(name);
        if (db.isFlagSet("l") || db.isFlagSet("rg"))
        {
            setResult(plugin && plugin->loaded);
            return MS::kSuccess;
        }
        if (!plugin || !plugin->loaded)
            return MStatus(MS::kInvalidParameter, "pluginInfo: the plug-in '" + name + "' is not loaded");
        if (db.isFlagSet("p"))
            setResult(MString(plugin->path.c_str()));
        else if (db.isFlagSet("v"))
            setResult(MString(plugin->version.c_str()));
        else if (db.isFlagSet("vd"))
            setResult(MString(plugin->vendor.c_str()));
        else if (db.isFlagSet("dn"))
        {
            MStringArray types;
            for (const auto& id : plugin->nodeTypes)
                if (NodeType* t = session.findNodeType(id))
                    types.append(MString(t->name.c_str()));
            setResult(types);
        }
        else if (db.isFlagSet("c"))
        {
            MStringArray commands;
            for (const auto& c : plugin->commands)
                commands.append(MString(c.c_str()));
            setResult(commands);
        }
        else
            setResult(true);
        return MS::kSuccess;
    }
};

class CurrentTimeCommand : public MPxCommand
{
public:
    static void* Create() { return new CurrentTimeCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery();
        s.enableEdit();
        s.addFlag("u", "update", MSyntax::kBoolean);
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        MStringArray values;
        db.getObjects(values);
        if (db.isQuery() || values.length() == 0)
        {
            setResult(MAnimControl::currentTime().asUnits(MTime::uiUnit()));
            return MS::kSuccess;
        }
        MStatus numeric;
        double frame = values[0].asDouble();
        if (!values[0].isDouble())
            return MStatus(MS::kInvalidParameter, "currentTime: a time is expected");
        (void)numeric;
        status = MAnimControl::setCurrentTime(MTime(frame, MTime::uiUnit()));
        setResult(frame);
        return status;
    }
};

class SourceCommand : public MPxCommand
{
public:
    static void* Create() { return new SourceCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        MStringArray names;
        db.getObjects(names);
        return Session::Get().mel().source(names[0].asChar());
    }
};

class FlushIdleQueueCommand : public MPxCommand
{
public:
    static void* Create() { return new FlushIdleQueueCommand(); }
    MStatus doIt(const MArgList&) override
    {
        setResult(Session::Get().flushIdle());
        return MS::kSuccess;
    }
};

/// "requires" lines of scene files: the plug-in is loaded when it is not (by name, from MAYA_PLUG_IN_PATH).
class RequiresCommand : public MPxCommand
{
public:
    static void* Create() { return new RequiresCommand(); }
    MStatus doIt(const MArgList& args) override
    {
        // requires [-nodeType type]... [-dataType type]... "plugin" "version"
        std::string name;
        for (unsigned i = 0; i < args.length(); ++i)
        {
            if (args.isFlag(i))
            {
                ++i;
                continue;
            }
            name = args.asString(i).asChar();
            break;
        }
        if (name.empty())
            return MStatus(MS::kInvalidParameter, "requires: a plug-in name is needed");
        if (name == "maya")
            return MS::kSuccess;
        Plugin* plugin = Session::Get().findPlugin(name);
        if (plugin && plugin->loaded)
            return MS::kSuccess;
        std::string loaded;
        MStatus s = LoadPlugin(name, &loaded);
        if (!s)
            return MStatus(MS::kFailure, "The scene needs the plug-in \"" + name + "\": " + s.errorString().asChar());
        return MS::kSuccess;
    }
};

const std::vector<std::pair<const char*, MDistance::Unit>>& LinearUnits()
{
    static const std::vector<std::pair<const char*, MDistance::Unit>> units = {
        {"mm", MDistance::kMillimeters}, {"millimeter", MDistance::kMillimeters},
        {"cm", MDistance::kCentimeters}, {"centimeter", MDistance::kCentimeters},
        {"m", MDistance::kMeters},       {"meter", MDistance::kMeters},
        {"km", MDistance::kKilometers},  {"kilometer", MDistance::kKilometers},
        {"in", MDistance::kInches},      {"inch", MDistance::kInches},
        {"ft", MDistance::kFeet},        {"foot", MDistance::kFeet},
        {"yd", MDistance::kYards},       {"yard", MDistance::kYards},
        {"mi", MDistance::kMiles},       {"mile", MDistance::kMiles}};
    return units;
}

const std::vector<std::pair<const char*, MAngle::Unit>>& AngularUnits()
{
    static const std::vector<std::pair<const char*, MAngle::Unit>> units = {
        {"deg", MAngle::kDegrees},    {"degree", MAngle::kDegrees}, {"rad", MAngle::kRadians},
        {"radian", MAngle::kRadians}, {"min", MAngle::kAngMinutes}, {"sec", MAngle::kAngSeconds}};
    return units;
}

const std::vector<std::pair<const char*, MTime::Unit>>& TimeUnits()
{
    static const std::vector<std::pair<const char*, MTime::Unit>> units = {
        {"film", MTime::kFilm},       {"game", MTime::kGames},           {"pal", MTime::kPALFrame},
        {"ntsc", MTime::kNTSCFrame},  {"show", MTime::kShowScan},        {"palf", MTime::kPALField},
        {"ntscf", MTime::kNTSCField}, {"hour", MTime::kHours},           {"min", MTime::kMinutes},
        {"sec", MTime::kSeconds},     {"millisec", MTime::kMilliseconds}};
    return units;
}

template <typename Unit>
std::string UnitName(const std::vector<std::pair<const char*, Unit>>& units, Unit unit, bool full)
{
    // Short names come first, full names second, for units that have both.
    std::string found;
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i].second == unit)
        {
            if (found.empty())
                found = units[i].first;
            if (full && i + 1 < units.size() && units[i + 1].second == unit)
                return units[i + 1].first;
            return found;
        }
    return found;
}

template <typename Unit>
bool UnitFromName(const std::vector<std::pair<const char*, Unit>>& units, const std::string& name, Unit& unit)
{
    for (const auto& u : units)
        if (name == u.first)
        {
            unit = u.second;
            return true;
        }
    return false;
}

class CurrentUnitCommand : public MPxCommand
{
public:
    static void* Create() { return new CurrentUnitCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery();
        s.addFlag("l", "linear", MSyntax::kString);
        s.addFlag("a", "angle", MSyntax::kString);
        s.addFlag("t", "time", MSyntax::kString);
        s.addFlag("f", "fullName");
        s.addFlag("ua", "updateAnimation", MSyntax::kBoolean);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        bool full = db.isFlagSet("f");
        if (db.isQuery())
        {
            if (db.isFlagSet("a"))
                setResult(MString(UnitName(AngularUnits(), MAngle::uiUnit(), full).c_str()));
            else if (db.isFlagSet("t"))
                setResult(MString(UnitName(TimeUnits(), MTime::uiUnit(), full).c_str()));
            else
                setResult(MString(UnitName(LinearUnits(), MDistance::uiUnit(), full).c_str()));
            return MS::kSuccess;
        }
        if (db.isFlagSet("l"))
        {
            MDistance::Unit unit;
            std::string name = db.flagArgumentString("l", 0).asChar();
            if (!UnitFromName(LinearUnits(), name, unit))
                return MStatus(MS::kInvalidParameter, "currentUnit: unknown linear unit '" + name + "'");
            MDistance::setUIUnit(unit);
        }
        if (db.isFlagSet("a"))
        {
            MAngle::Unit unit;
            std::string name = db.flagArgumentString("a", 0).asChar();
            if (!UnitFromName(AngularUnits(), name, unit))
                return MStatus(MS::kInvalidParameter, "currentUnit: unknown angular unit '" + name + "'");
            MAngle::setUIUnit(unit);
        }
        if (db.isFlagSet("t"))
        {
            MTime::Unit unit;
            std::string name = db.flagArgumentString("t", 0).asChar();
            if (!UnitFromName(TimeUnits(), name, unit))
                return MStatus(MS::kInvalidParameter, "currentUnit: unknown time unit '" + name + "'");
            MTime::setUIUnit(unit);
        }
        return MS::kSuccess;
    }
};

class IgnoredHeaderCommand : public MPxCommand
{
public:
    static void* Create() { return new IgnoredHeaderCommand(); }
    MStatus doIt(const MArgList&) override { return MS::kSuccess; }
};
} // namespace

void RegisterSystemCommands(Session& session)
{
    AddBuiltinCommand(session, "about", &AboutCommand::Create, &AboutCommand::Syntax);
    AddBuiltinCommand(session, "evaluationManager", &EvaluationManagerCommand::Create,
                      &EvaluationManagerCommand::Syntax);
    AddBuiltinCommand(session, "optionVar", &OptionVarCommand::Create, &OptionVarCommand::Syntax);
    AddBuiltinCommand(session, "getFileList", &GetFileListCommand::Create, &GetFileListCommand::Syntax);
    AddBuiltinCommand(session, "loadPlugin", &LoadPluginCommand::Create, &LoadPluginCommand::Syntax);
    AddBuiltinCommand(session, "unloadPlugin", &UnloadPluginCommand::Create, &UnloadPluginCommand::Syntax);
    AddBuiltinCommand(session, "pluginInfo", &PluginInfoCommand::Create, &PluginInfoCommand::Syntax);
    AddBuiltinCommand(session, "currentTime", &CurrentTimeCommand::Create, &CurrentTimeCommand::Syntax);
    AddBuiltinCommand(session, "source", &SourceCommand::Create, &SourceCommand::Syntax);
    AddBuiltinCommand(session, "flushIdleQueue", &FlushIdleQueueCommand::Create, nullptr);
    AddBuiltinCommand(session, "requires", &RequiresCommand::Create, nullptr);
    AddBuiltinCommand(session, "fileInfo", &IgnoredHeaderCommand::Create, nullptr);
    AddBuiltinCommand(session, "currentUnit", &CurrentUnitCommand::Create, &CurrentUnitCommand::Syntax);
}

} // namespace MayaHost
