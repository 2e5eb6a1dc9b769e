// A plug-in of one command in a few lines: DeclareSimpleCommand(name, vendor, version) declares the command class
// `name` (an MPxCommand whose doIt the plug-in defines) and the plug-in's entry points, which register the command
// under the class's name and deregister it.
#pragma once

#include <maya/MArgList.h>
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MPxCommand.h>
#include <maya/MStatus.h>

#define DeclareSimpleCommand(_className, _vendor, _version)                                                            \
    class _className : public MPxCommand                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        _className() {}                                                                                                \
        MStatus doIt(const MArgList&) override;                                                                        \
        static void* creator() { return new _className; }                                                              \
    };                                                                                                                 \
                                                                                                                       \
    MStatus initializePlugin(MObject _obj)                                                                             \
    {                                                                                                                  \
        MFnPlugin plugin(_obj, _vendor, _version);                                                                     \
        MStatus stat = plugin.registerCommand(#_className, _className::creator);                                       \
        if (!stat)                                                                                                     \
            stat.perror("registerCommand");                                                                            \
        return stat;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    MStatus uninitializePlugin(MObject _obj)                                                                           \
    {                                                                                                                  \
        MFnPlugin plugin(_obj);                                                                                        \
        MStatus stat = plugin.deregisterCommand(#_className);                                                          \
        if (!stat)                                                                                                     \
            stat.perror("deregisterCommand");                                                                          \
        return stat;                                                                                                   \
    }
