// Base class of file translators: plug-in code that reads or writes files of its own format when the file command
// (or MFileIO) imports or exports with the translator's name as the file type. The host makes one translator
// through the registered creator, asks it what it can do (the have-methods, the default extension) and calls
// reader or writer with the file, the option string and the access mode.
//
// As in Maya, the base reader and writer fail with kFailure, the have-methods say false, identifyFile says
// kNotMyFileType and defaultExtension is empty.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MFileObject;

class OPENMAYA_EXPORT MPxFileTranslator
{
public:
    /// What identifyFile makes of a file.
    enum MFileKind
    {
        kIsMyFileType,
        kCouldBeMyFileType,
        kNotMyFileType
    };

    /// Why reader or writer is called.
    enum FileAccessMode
    {
        kUnknownAccessMode,
        kOpenAccessMode,
        kReferenceAccessMode,
        kImportAccessMode,
        kSaveAccessMode,
        kExportAccessMode,
        kExportActiveAccessMode
    };

    MPxFileTranslator() = default;
    virtual ~MPxFileTranslator() = default;

    /// Reads the file into the scene; the base fails with kFailure.
    virtual MStatus reader(const MFileObject& file, const MString& optionsString, FileAccessMode mode);
    /// Writes the scene (export all) or the active selection (export active) into the file; the base fails with
    /// kFailure.
    virtual MStatus writer(const MFileObject& file, const MString& optionsString, FileAccessMode mode);

    virtual bool haveReadMethod() const;
    virtual bool haveWriteMethod() const;
    virtual bool haveNamespaceSupport() const;
    virtual bool haveReferenceMethod() const;
    virtual bool allowMultipleFileOptimization() const;
    /// The extension, without the dot, added to export file names that have none.
    virtual MString defaultExtension() const;
    /// The file-dialog filter: "*." and the default extension, or "*.*" without one.
    virtual MString filter() const;
    virtual bool canBeOpened() const;
    /// Whether a file is of the translator's format, from its name and its first bytes (`size` of them in
    /// `buffer`). Asked when a file is imported without a file type.
    virtual MFileKind identifyFile(const MFileObject& file, const char* buffer, short size) const;

    /// The access mode of the reader or writer call under way; kUnknownAccessMode outside one.
    static FileAccessMode fileAccessMode();
};
