// Function set of a loaded plug-in: registration of data types, nodes, shapes, commands, and the records kept for
// contexts, file translators, UI procedures and draw overrides; and the plug-in's entry points.
#pragma once

#include <maya/MFnBase.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <maya/MTypeId.h>

class MSyntax;
class MStringArray;

typedef MSyntax (*MCreateSyntaxFunction)();

class OPENMAYA_EXPORT MFnPlugin : public MFnBase
{
public:
    enum FileTranslatorDataStorageLocation
    {
        kDefaultDataLocation,
        kDataLocationNone
    };

    MFnPlugin() = default;
    MFnPlugin(MObject& object, const char* vendor = "Unknown", const char* version = "Unknown",
              const char* requiredApiVersion = "Any", MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kPlugin; }

    MString vendor(MStatus* status = nullptr) const;
    MString version(MStatus* status = nullptr) const;
    MString apiVersion(MStatus* status = nullptr) const;
    MString name(MStatus* status = nullptr) const;
    /// The folder the plug-in library was loaded from.
    MString loadPath(MStatus* status = nullptr) const;
    MStatus setName(const MString& newName, bool allowRename = true);
    MStatus setVersion(const MString& newVersion);

    /// Fails with kFailure when the name or id is already registered.
    MStatus registerData(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                         MPxData::Type type = MPxData::kData);
    MStatus deregisterData(const MTypeId& typeId);
    /// Runs the initializer (which adds the type's attributes); fails when it fails or the name or id is taken.
    MStatus registerNode(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                         MInitializeFunction initFunction, MPxNode::Type type = MPxNode::kDependNode,
                         const MString* classification = nullptr);
    MStatus registerShape(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                          MInitializeFunction initFunction, MCreatorFunction uiCreatorFunction = nullptr,
                          const MString* classification = nullptr);
    MStatus registerTransform(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                              MInitializeFunction initFunction, MCreatorFunction xformCreatorFunction,
                              const MTypeId& xformId, const MString* classification = nullptr);
    /// Fails when nodes of the type exist.
    MStatus deregisterNode(const MTypeId& typeId);
    MStatus registerCommand(const MString& commandName, MCreatorFunction creatorFunction,
                            MCreateSyntaxFunction createSyntaxFunction = nullptr);
    MStatus deregisterCommand(const MString& commandName);
    MStatus registerContextCommand(const MString& commandName, MCreatorFunction creatorFunction);
    MStatus registerContextCommand(const MString& commandName, MCreatorFunction creatorFunction,
                                   const MString& toolCmdName, MCreatorFunction toolCmdCreator,
                                   MCreateSyntaxFunction toolCmdSyntax = nullptr);
    MStatus deregisterContextCommand(const MString& commandName);
    MStatus deregisterContextCommand(const MString& commandName, const MString& toolCmdName);
    MStatus registerFileTranslator(const MString& translatorName, const char* pixmapName,
                                   MCreatorFunction creatorFunction, const char* optionsScriptName = nullptr,
                                   const char* defaultOptionsString = nullptr, bool requiresFullMel = false,
                                   FileTranslatorDataStorageLocation dataStorageLocation = kDefaultDataLocation);
    MStatus deregisterFileTranslator(const MString& translatorName);
    MStatus registerUI(const MString& creationProc, const MString& deletionProc, const MString& creationBatchProc = "",
                       const MString& deletionBatchProc = "");

    /// The plug-in object of a loaded plug-in, or a null object.
    static MObject findPlugin(const MString& pluginName);
    static bool isNodeRegistered(const MString& typeName);
};

/// The entry points a plug-in defines: loadPlugin calls initializePlugin with the plug-in's object, unloadPlugin
/// calls uninitializePlugin. Declared with C linkage and exported, so a plug-in may define them as plain C++
/// functions in a file that includes this header (the loader also finds them with C++ names). They return the C++
/// MStatus in spite of the C linkage, which Clang reports; the loader calls them as C++ functions.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
PLUGIN_EXPORT MStatus initializePlugin(MObject object);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject object);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
