// A plug-in whose entry points are defined without the API header that declares them, so the compiler gives them
// C++ names; the loader still finds them. Loading it runs a MEL line that leaves a mark.
#include <maya/MGlobal.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

__attribute__((visibility("default"))) MStatus initializePlugin(MObject)
{
    return MGlobal::executeCommand("optionVar -iv cxxEntryPluginLoaded 1");
}

__attribute__((visibility("default"))) MStatus uninitializePlugin(MObject)
{
    return MGlobal::executeCommand("optionVar -iv cxxEntryPluginLoaded 0");
}
