// Scene file operations: new, open, import, save, save as, export, and the state of the file being read or
// written.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MFileIO
{
public:
    enum ReferenceMode
    {
        kLoadDefault = 0,
        kLoadAllReferences,
        kLoadNoReferences
    };

    static MString currentFile();
    static MStatus setCurrentFile(const MString& fileName);
    /// "mayaAscii" or "mayaBinary" for the current file name.
    static MString fileType();

    static MStatus newFile(bool force = false);
    /// Reads the file into a fresh scene; on failure the current scene stays as it was.
    static MStatus open(const MString& fileName, const char* type = nullptr, bool force = false,
                        ReferenceMode referenceMode = kLoadDefault, bool ignoreVersion = false);
    static MStatus importFile(const MString& fileName, const char* type = nullptr, bool preserveReferences = false,
                              const char* nameSpace = nullptr, bool ignoreVersion = false);
    static MStatus save(bool force = false);
    static MStatus saveAs(const MString& fileName, const char* type = nullptr, bool force = false);
    static MStatus exportAll(const MString& fileName, const char* type = nullptr, bool preserveReferences = false);
    static MStatus exportSelected(const MString& fileName, const char* type = nullptr, bool preserveReferences = false);

    static bool isReadingFile();
    static bool isWritingFile();
    static bool isOpeningFile();
    static bool isImportingFile();
    static bool isReferencingFile();
    static bool isSavingReference();
    static bool isNewingFile();
    static bool mustRenameToSave(MStatus* status = nullptr);
};
