// The plug-in's entry points, which Maya calls when it loads and unloads the library.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"

#include <maya/MFnPlugin.h>

MStatus initializePlugin(MObject object)
{
    return Zantiv::Plugins::Autodesk::Maya::Hirsuvel::InitializePlugin(object);
}

MStatus uninitializePlugin(MObject object)
{
    return Zantiv::Plugins::Autodesk::Maya::Hirsuvel::UninitializePlugin(object);
}
