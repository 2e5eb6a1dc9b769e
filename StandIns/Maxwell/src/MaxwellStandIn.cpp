// The Maxwell plug-in stand-in: the interface of MaxwellMayaApi.h over a scripted exporter state, every call
// recorded as text, and the "maxwellStandIn" command that sets the state up and reads the record back.
#include "Maxwell/MaxwellMayaApi.h"

#include <maya/MArgDatabase.h>
#include <maya/MFnPlugin.h>
#include <maya/MPxCommand.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

/// What the exporter reports and offers; set by maxwellStandIn.
struct ExporterState
{
    int phase = 0;
    int motionSubState = 0;
    double motionValue = 0.0;
    std::string exportedPath;
    bool hasUpdatedObject = true;
    bool createFails = false;
    std::set<std::string> extensions = {"MaxwellHair", "MGrassP"};
    std::vector<std::string> record;
};

ExporterState& State()
{
    static ExporterState state;
    return state;
}

void Record(const std::string& line)
{
    State().record.push_back(line);
}

std::string Number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

class ParameterSet final : public Maxwell::IParameterSet
{
public:
    explicit ParameterSet(std::string owner)
        : owner_(std::move(owner))
    {
    }
    void Release() override
    {
        Record(owner_ + ".Release");
        delete this;
    }
    void Unused1() override {}
    void Unused2() override {}
    void Unused3() override {}
    void Unused4() override {}
    void Unused5() override {}
    void SetNumber(const MString& name, double value) override
    {
        Record(owner_ + ".SetNumber " + name.asChar() + " = " + Number(value));
    }
    void Unused7() override {}
    void SetRawData(const MString& name, std::uint32_t byteCount, const void* data) override
    {
        std::string bytes;
        const auto* values = static_cast<const unsigned char*>(data);
        for (std::uint32_t i = 0; i < byteCount; ++i)
        {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", values[i]);
            bytes += hex;
        }
        Record(owner_ + ".SetRawData " + name.asChar() + " " + std::to_string(byteCount) + " [" + bytes + "]");
    }
    void Unused9() override {}
    void Unused10() override {}
    void SetFloatArray(const MString& name, const MFloatArray& values) override
    {
        std::string text;
        for (unsigned i = 0; i < values.length(); ++i)
        {
            text += (i > 0 ? " " : "") + Number(values[i]);
        }
        Record(owner_ + ".SetFloatArray " + name.asChar() + " [" + text + "]");
    }

private:
    std::string owner_;
};

class Object final : public Maxwell::IObject
{
public:
    explicit Object(std::string name)
        : name_(std::move(name))
    {
    }
    void Release() override
    {
        Record("object " + name_ + ".Release");
        delete this;
    }
    void Unused1() override {}
    void Unused2() override {}
    void Unused3() override {}
    void Unused4() override {}
    void Unused5() override {}
    void Unused6() override {}
    void Unused7() override {}
    void Unused8() override {}
    void Unused9() override {}
    void Unused10() override {}
    void Unused11() override {}
    Maxwell::IParameterSet* GetParameters() override
    {
        Record("object " + name_ + ".GetParameters");
        return new ParameterSet("parameters of " + name_);
    }
    void SetState(int state) override { Record("object " + name_ + ".SetState " + std::to_string(state)); }

private:
    std::string name_;
};

class MayaApi final : public Maxwell::IMayaApi
{
public:
    void Initialize(bool on) override { Record(std::string("Initialize ") + (on ? "true" : "false")); }
    int GetExportPhase() override { return State().phase; }
    void Unused2() override {}
    int GetMotionSubState() override { return State().motionSubState; }
    void Unused4() override {}
    void Unused5() override {}
    void Unused6() override {}
    void Unused7() override {}
    void Unused8() override {}
    double GetMotionValue() override { return State().motionValue; }
    bool GetExportedPath(MDagPath& path) override
    {
        MSelectionList list;
        return !State().exportedPath.empty() && list.add(MString(State().exportedPath.c_str())) &&
               list.getDagPath(0, path);
    }
    void Unused11() override {}
    void Unused12() override {}
    void ObjectCreated(Maxwell::IObject*, int flags) override { Record("ObjectCreated " + std::to_string(flags)); }
    Maxwell::IObject* GetUpdatedObject() override
    {
        Record("GetUpdatedObject");
        return State().hasUpdatedObject ? new Object("updated") : nullptr;
    }
    void GetObjectName(MString& name, const MDagPath& path) override
    {
        Record(std::string("GetObjectName ") + path.partialPathName().asChar());
        name = MString("mx_") + path.partialPathName();
    }
    void Unused16() override {}
    void Unused17() override {}
    void Unused18() override {}
    void Unused19() override {}
    void Unused20() override {}
    void Unused21() override {}
    void Unused22() override {}
    void Unused23() override {}
    void Unused24() override {}
    Maxwell::IParameterSet* CreateExtensionParameters(const MString& extension) override
    {
        Record(std::string("CreateExtensionParameters ") + extension.asChar());
        return State().extensions.count(extension.asChar()) > 0 ? new ParameterSet(extension.asChar()) : nullptr;
    }
    void Unused26() override {}
    void Unused27() override {}
    void Unused28() override {}
    Maxwell::IObject* CreateObject(const MString& name, void* reserved, Maxwell::IParameterSet*) override
    {
        Record(std::string("CreateObject ") + name.asChar() + (reserved == nullptr ? "" : " (reserved given)"));
        return State().createFails ? nullptr : new Object(name.asChar());
    }
};

/// maxwellStandIn: sets up what the exporter reports (-phase, -motionSubState, -motionValue, -exportedPath,
/// -updatedObject, -createFails, -extensions) and reads (-record, a string array) or clears (-clear) the record.
class StandInCommand : public MPxCommand
{
public:
    static void* Create() { return new StandInCommand(); }
    static MSyntax Syntax()
    {
        MSyntax syntax;
        syntax.addFlag("-p", "-phase", MSyntax::kLong);
        syntax.addFlag("-ms", "-motionSubState", MSyntax::kLong);
        syntax.addFlag("-mv", "-motionValue", MSyntax::kDouble);
        syntax.addFlag("-ep", "-exportedPath", MSyntax::kString);
        syntax.addFlag("-uo", "-updatedObject", MSyntax::kBoolean);
        syntax.addFlag("-cf", "-createFails", MSyntax::kBoolean);
        syntax.addFlag("-ex", "-extensions", MSyntax::kString);
        syntax.addFlag("-r", "-record");
        syntax.addFlag("-c", "-clear");
        return syntax;
    }
    MStatus doIt(const MArgList& arguments) override
    {
        MStatus status;
        MArgDatabase db(syntax(), arguments, &status);
        if (!status)
            return status;
        ExporterState& state = State();
        db.getFlagArgument("-phase", 0, state.phase);
        db.getFlagArgument("-motionSubState", 0, state.motionSubState);
        db.getFlagArgument("-motionValue", 0, state.motionValue);
        db.getFlagArgument("-updatedObject", 0, state.hasUpdatedObject);
        db.getFlagArgument("-createFails", 0, state.createFails);
        MString text;
        if (db.getFlagArgument("-exportedPath", 0, text))
            state.exportedPath = text.asChar();
        if (db.getFlagArgument("-extensions", 0, text))
        {
            state.extensions.clear();
            std::istringstream names(text.asChar());
            for (std::string name; names >> name;)
                state.extensions.insert(name);
        }
        if (db.isFlagSet("-clear"))
            state.record.clear();
        if (db.isFlagSet("-record"))
        {
            MStringArray lines;
            for (const std::string& line : state.record)
                lines.append(MString(line.c_str()));
            setResult(lines);
        }
        return MS::kSuccess;
    }
};

} // namespace

PLUGIN_EXPORT void GetMaxwellMayaAPI(std::int32_t version, Maxwell::IMayaApi** api)
{
    static MayaApi instance;
    if (api != nullptr)
        *api = version == Maxwell::MayaApiVersion ? &instance : nullptr;
}

PLUGIN_EXPORT MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Hirsuvel tests", "1.0", "Any");
    return plugin.registerCommand("maxwellStandIn", &StandInCommand::Create, &StandInCommand::Syntax);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object)
{
    MFnPlugin plugin(object);
    return plugin.deregisterCommand("maxwellStandIn");
}
