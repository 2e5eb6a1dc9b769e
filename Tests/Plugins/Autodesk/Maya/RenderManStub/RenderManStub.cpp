// A plug-in that stands for the RenderMan plug-in by its name only: it registers nothing.
#include <maya/MFnPlugin.h>

PLUGIN_EXPORT MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Hirsuvel tests", "1.0", "Any");
    return MS::kSuccess;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject)
{
    return MS::kSuccess;
}
