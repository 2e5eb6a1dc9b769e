// Small facts of the Maya scene and the host's hooks.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostSceneFunctions.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/Log.h"

#include <maya/MDistance.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>
#include <maya/MQtUtil.h>

#include <QCoreApplication>
#include <QString>

namespace Zantiv::Plugins
{

QCoreApplication* GetApplicationInstance()
{
    return QCoreApplication::instance();
}

QWidget* GetMainWindow()
{
    return MQtUtil::mainWindow();
}

std::wstring ToWideString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return FromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

float GetSceneUnitInCentimeters()
{
    MDistance distance;
    distance.setValue(1.0);
    return float(distance.asCentimeters());
}

void MayaDebugObject(const MString& label, const MObject& object, int depth)
{
    MStatus status;
    const MFnDagNode node(object, &status);
    if (!Autodesk::Maya::CheckStatus(status, ZANTIV_LOCATION, "status", "MayaDebugObject: MFnDagNode error"))
    {
        return;
    }
    const unsigned int children = node.childCount();
    ZANTIV_LOG_INFO("debug_MObject {} {} [{}] (+{})", label.asChar(), std::string(std::size_t(std::max(depth, 0)), '+'),
                    object.apiTypeStr(), children);
    for (unsigned int i = 0; i < children; ++i)
    {
        MayaDebugObject(label, node.child(i), depth + 1);
    }
}

MString GetSurfaceShaderName(const MObject& shadingGroup)
{
    MStatus status;
    const MFnDependencyNode group(shadingGroup, &status);
    MPlugArray sources;
    if (status)
    {
        const MPlug plug = group.findPlug("surfaceShader", true, &status);
        if (status)
        {
            plug.connectedTo(sources, true, false);
        }
    }
    if (sources.length() == 0)
    {
        return "none";
    }
    return MFnDependencyNode(sources[0].node()).name();
}

void InitializeHost(Hirsuvel::RenderNotifier*) {}

void UninitializeHost(Hirsuvel::RenderNotifier*) {}

void InstallRenderCallbacks()
{
    Autodesk::Maya::Hirsuvel::InstallRenderCallbacks();
}

} // namespace Zantiv::Plugins
