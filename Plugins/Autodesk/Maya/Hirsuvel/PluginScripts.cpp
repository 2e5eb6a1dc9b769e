// The product's scripts and the plug-in's own MEL procedures.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroomTemplateAssembly.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/MeshFromStrandsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include "NativeTools/Assert.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"

#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MPxCommand.h>

#include <utility>

#include <sys/stat.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
constexpr const char* EditGuidesShapeTypeName = "EditGuidesShape";

bool IsFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// The full path of a file of the scripts folder; empty when the plug-in's folder is unknown.
std::string ScriptPath(const std::wstring& relative)
{
    const std::wstring folder = GetPluginScriptsFolder();
    return folder.empty() ? std::string() : ToNarrowString(CombinePath(folder, relative));
}

/// The procedures the product's user interface would provide; in batch mode there is no interface to build.
MStatus UserInterfaceProcedure(const MArgList&)
{
    return MS::kSuccess;
}

void ReplaceProcedure(const char* name)
{
    MHostDeregisterMelProcedure(name);
    MHostRegisterMelProcedure(name, &UserInterfaceProcedure);
}

/// The node named by the procedure's single argument; a missing argument or a name that matches no node is a MEL
/// error.
MStatus NodeOfArgument(const MArgList& arguments, const char* procedure, MObject& node)
{
    MStatus status;
    const MString name = arguments.length() == 1 ? arguments.asString(0, &status) : MString();
    node = status && name.length() > 0 ? GetDepNodeByName(name.asChar()) : MObject();
    if (node.isNull())
    {
        return MStatus(MS::kInvalidParameter, std::string(procedure) +
                                                  ": expects the name of an existing node, got \"" + name.asChar() +
                                                  "\"");
    }
    return MS::kSuccess;
}

/// HvIsStackShape "name": 1 when the node is a shape that ends an operator stack, else 0.
MStatus IsStackShapeProcedure(const MArgList& arguments)
{
    MObject node;
    const MStatus status = NodeOfArgument(arguments, "HvIsStackShape", node);
    if (status)
    {
        MPxCommand::setResult(IsStackShape(node) ? 1 : 0);
    }
    return status;
}

/// HvGetStackShape "name": the full name of the shape that ends the node's stack, empty when the stack has none.
MStatus GetStackShapeProcedure(const MArgList& arguments)
{
    MObject node;
    const MStatus status = NodeOfArgument(arguments, "HvGetStackShape", node);
    if (status)
    {
        const MObject shape = GetStackShape(node);
        MPxCommand::setResult(shape.isNull() ? MString() : GetObjectName(shape, true));
    }
    return status;
}

/// HvGetStackBaseShape "name": the full names of the base shapes of the node's stack (none when it has none).
MStatus GetStackBaseShapeProcedure(const MArgList& arguments)
{
    MObject node;
    const MStatus status = NodeOfArgument(arguments, "HvGetStackBaseShape", node);
    if (status)
    {
        MPxCommand::setResult(GetStackBaseShapeNames(node));
    }
    return status;
}

/// HvGetStackNodes "name": the full names of the node's stack, the node first, then upstream node by node.
MStatus GetStackNodesProcedure(const MArgList& arguments)
{
    MObject node;
    const MStatus status = NodeOfArgument(arguments, "HvGetStackNodes", node);
    if (status)
    {
        MPxCommand::setResult(GetStackNodeNames(node));
    }
    return status;
}

/// HvSetEditGuidesMode mode flag: every edit-guides shape takes the edit mode (0 leaves editing); the flag is the
/// interface's and is not used in batch.
MStatus SetEditGuidesModeProcedure(const MArgList& arguments)
{
    MStatus status;
    const int mode = arguments.length() >= 1 ? arguments.asInt(0, &status) : 0;
    if (!status || mode < 0 || mode > 3)
    {
        return MStatus(MS::kInvalidParameter, "HvSetEditGuidesMode: expects an edit mode from 0 to 3");
    }
    MItDependencyNodes nodes;
    for (; !nodes.isDone(); nodes.next())
    {
        MFnDependencyNode fn(nodes.thisNode());
        if (fn.typeName() == EditGuidesShapeTypeName)
        {
            fn.findPlug("editMode", false).setValue(short(mode));
        }
    }
    return MS::kSuccess;
}

/// HvFindStackOperatorByType "name" "type": the full name of the first node of that type in the node's stack,
/// downstream first (breadth first through connected outputs), then upstream; empty when there is none.
MStatus FindStackOperatorByTypeProcedure(const MArgList& arguments)
{
    MStatus status;
    const MString name = arguments.length() == 2 ? arguments.asString(0, &status) : MString();
    const MString type = status && arguments.length() == 2 ? arguments.asString(1, &status) : MString();
    const MObject node = status && name.length() > 0 ? GetDepNodeByName(name.asChar()) : MObject();
    if (node.isNull() || type.length() == 0)
    {
        return MStatus(MS::kInvalidParameter, "HvFindStackOperatorByType: expects the name of an existing node and a "
                                              "node type");
    }
    MPxCommand::setResult(FindStackNodeOfType(node, type));
    return MS::kSuccess;
}

/// HvUpdateGuideInformationUi "attribute": the guide information panel; there is none in batch.
MStatus UpdateGuideInformationUiProcedure(const MArgList&)
{
    return MS::kSuccess;
}

void QueueRenderCallbacks(const char* command)
{
    if (!MGlobal::executeCommandOnIdle(command, false))
    {
        const std::string condition = std::string("MGlobal::executeCommandOnIdle( \"") + command + "\" )";
        ReportCheckFailure(ZANTIV_LOCATION, condition.c_str(), "");
    }
}
} // namespace

std::wstring GetPluginScriptsFolder()
{
    return IsRootedPath(PluginLoadPath) ? CombinePath(PluginLoadPath, L"../scripts") : std::wstring();
}

bool SourcePluginMelScript(const wchar_t* fileName)
{
    const std::string path = ScriptPath(fileName);
    return IsFile(path) && MGlobal::sourceFile(MString(path.c_str()));
}

bool RunPluginPythonFunction(const char* moduleName, const char* functionName)
{
    const std::string path = ScriptPath(L"Hirsuvel/" + ToWideString(std::string_view(moduleName)) + L".py");
    if (!IsFile(path))
    {
        return false;
    }
    const std::string code = "import importlib.util as _hv_util\n"
                             "_hv_spec = _hv_util.spec_from_file_location(" +
                             ToPythonStringLiteral(std::string("Hirsuvel.") + moduleName) + ", " +
                             ToPythonStringLiteral(path) +
                             ")\n"
                             "_hv_module = _hv_util.module_from_spec(_hv_spec)\n"
                             "_hv_spec.loader.exec_module(_hv_module)\n"
                             "getattr(_hv_module, " +
                             ToPythonStringLiteral(functionName) + ")()\n";
    return static_cast<bool>(MGlobal::executePythonCommand(MString(code.c_str()), false, false));
}

void RegisterPluginProcedures()
{
    ReplaceProcedure("HvCreateUI");
    ReplaceProcedure("HvDeleteUI");
    ReplaceProcedure("HvInstallRenderCallbacks");
    for (const auto& [name, procedure] :
         {std::pair{"HvIsStackShape", &IsStackShapeProcedure}, std::pair{"HvGetStackShape", &GetStackShapeProcedure},
          std::pair{"HvGetStackNodes", &GetStackNodesProcedure},
          std::pair{"HvGetStackBaseShape", &GetStackBaseShapeProcedure},
          std::pair{"HvSetEditGuidesMode", &SetEditGuidesModeProcedure},
          std::pair{"HvFindStackOperatorByType", &FindStackOperatorByTypeProcedure},
          std::pair{"HvUpdateGuideInformationUi", &UpdateGuideInformationUiProcedure}})
    {
        MHostDeregisterMelProcedure(name);
        MHostRegisterMelProcedure(name, procedure);
    }
    RegisterTemplateProcedures();
    RegisterMeshFromStrandsProcedures();
}

void DeregisterPluginProcedures()
{
    MHostDeregisterMelProcedure("HvCreateUI");
    MHostDeregisterMelProcedure("HvDeleteUI");
    MHostDeregisterMelProcedure("HvIsStackShape");
    MHostDeregisterMelProcedure("HvGetStackShape");
    MHostDeregisterMelProcedure("HvGetStackNodes");
    MHostDeregisterMelProcedure("HvGetStackBaseShape");
    MHostDeregisterMelProcedure("HvSetEditGuidesMode");
    MHostDeregisterMelProcedure("HvFindStackOperatorByType");
    MHostDeregisterMelProcedure("HvUpdateGuideInformationUi");
    DeregisterTemplateProcedures();
    DeregisterMeshFromStrandsProcedures();
}

void InstallRenderCallbacks()
{
    QueueRenderCallbacks("HvInstallRenderCallbacks( true )");
}

void UninstallRenderCallbacks()
{
    QueueRenderCallbacks("HvInstallRenderCallbacks( false )");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
