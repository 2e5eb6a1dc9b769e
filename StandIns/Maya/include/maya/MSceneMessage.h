// Scene messages: new, open, import, save, export, plug-in load and unload, exit.
#pragma once

#include <maya/MMessage.h>
#include <maya/MStringArray.h>

class OPENMAYA_EXPORT MSceneMessage : public MMessage
{
public:
    enum Message
    {
        kSceneUpdate = 0,
        kBeforeNew = 1,
        kAfterNew = 2,
        kBeforeImport = 3,
        kAfterImport = 4,
        kBeforeOpen = 5,
        kAfterOpen = 6,
        kBeforeFileRead = 7,
        kAfterFileRead = 8,
        kAfterSceneReadAndRecordEdits = 9,
        kBeforeExport = 10,
        kExportStarted = 11,
        kAfterExport = 12,
        kBeforeSave = 13,
        kAfterSave = 14,
        kBeforeCreateReference = 15,
        kBeforeLoadReferenceAndRecordEdits = 16,
        kAfterCreateReference = 17,
        kAfterCreateReferenceAndRecordEdits = 18,
        kBeforeRemoveReference = 19,
        kAfterRemoveReference = 20,
        kBeforeImportReference = 21,
        kAfterImportReference = 22,
        kBeforeExportReference = 23,
        kAfterExportReference = 24,
        kBeforeUnloadReference = 25,
        kAfterUnloadReference = 26,
        kBeforeLoadReference = 27,
        kBeforeCreateReferenceAndRecordEdits = 28,
        kAfterLoadReference = 29,
        kAfterLoadReferenceAndRecordEdits = 30,
        kBeforeSoftwareRender = 31,
        kAfterSoftwareRender = 32,
        kBeforeSoftwareFrameRender = 33,
        kAfterSoftwareFrameRender = 34,
        kSoftwareRenderInterrupted = 35,
        kMayaInitialized = 36,
        kMayaExiting = 37,
        kBeforeNewCheck = 38,
        kBeforeOpenCheck = 39,
        kBeforePluginLoad = 40,
        kAfterPluginLoad = 41,
        kBeforePluginUnload = 42,
        kAfterPluginUnload = 43,
        kBeforeSaveCheck = 44,
        kBeforeImportCheck = 45,
        kBeforeExportCheck = 46,
        kLast = 47
    };

    typedef void (*MStringArrayFunction)(const MStringArray& strings, void* clientData);
    typedef void (*MCheckFunction)(bool* retCode, void* clientData);

    static MCallbackId addCallback(Message message, MMessageFunction function, void* clientData = nullptr,
                                   MStatus* status = nullptr);
    /// kBeforePluginLoad / kAfterPluginLoad / kBeforePluginUnload / kAfterPluginUnload: the strings are the
    /// plug-in's path and name.
    static MCallbackId addStringArrayCallback(Message message, MStringArrayFunction function,
                                              void* clientData = nullptr, MStatus* status = nullptr);
    static MCallbackId addCheckCallback(Message message, MCheckFunction function, void* clientData = nullptr,
                                        MStatus* status = nullptr);
};
