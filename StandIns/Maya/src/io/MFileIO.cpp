// MFileIO over the scene file operations.
#include <maya/MFileIO.h>

#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/io/FileTranslation.h"
#include "StandIns/Maya/src/io/SceneFile.h"
#include "StandIns/Maya/src/mel/MelInterpreter.h"

using namespace MayaHost;

namespace
{
bool Format(const char* type, const std::string& path, SceneFormat& format)
{
    if (type && *type)
        return SceneFormatFromName(type, format);
    format = SceneFormatForPath(path);
    return true;
}

MStatus Done(MStatus status)
{
    Session& session = Session::Get();
    if (!session.mel().busy())
        session.releaseRetiredScenes();
    return status;
}

bool gNewing = false;
} // namespace

MString MFileIO::currentFile()
{
    return MString(Session::Get().scene().fileName.c_str());
}

MStatus MFileIO::setCurrentFile(const MString& fileName)
{
    Session::Get().scene().fileName = fileName.asChar();
    return MS::kSuccess;
}

MString MFileIO::fileType()
{
    return MString(SceneFormatName(SceneFormatForPath(Session::Get().scene().fileName)));
}

MStatus MFileIO::newFile(bool force)
{
    if (!force && Session::Get().scene().modified())
        return Done(MStatus(MS::kFailure, "Unsaved changes."));
    gNewing = true;
    MStatus status = NewScene();
    gNewing = false;
    return Done(status);
}

MStatus MFileIO::open(const MString& fileName, const char* type, bool force, ReferenceMode, bool)
{
    if (!force && Session::Get().scene().modified())
        return Done(MStatus(MS::kFailure, "Unsaved changes."));
    SceneFormat format;
    if (!Format(type, fileName.asChar(), format))
        return MStatus(MS::kInvalidParameter, std::string("unknown file type ") + type);
    return Done(OpenScene(fileName.asChar()));
}

MStatus MFileIO::importFile(const MString& fileName, const char* type, bool, const char*, bool)
{
    return Done(ImportFile(fileName.asChar(), type ? type : "", nullptr));
}

MStatus MFileIO::save(bool)
{
    const std::string& name = Session::Get().scene().fileName;
    if (name.empty())
        return MStatus(MS::kFailure, "the scene has no name: use saveAs");
    return SaveScene(name, SceneFormatForPath(name), false, false);
}

MStatus MFileIO::saveAs(const MString& fileName, const char* type, bool)
{
    SceneFormat format;
    if (!Format(type, fileName.asChar(), format))
        return MStatus(MS::kInvalidParameter, std::string("unknown file type ") + type);
    return SaveScene(fileName.asChar(), format, false, false);
}

MStatus MFileIO::exportAll(const MString& fileName, const char* type, bool)
{
    return ExportFile(fileName.asChar(), type ? type : "", nullptr, false, nullptr);
}

MStatus MFileIO::exportSelected(const MString& fileName, const char* type, bool)
{
    return ExportFile(fileName.asChar(), type ? type : "", nullptr, true, nullptr);
}

bool MFileIO::isReadingFile()
{
    return Session::Get().file.readingFile;
}
bool MFileIO::isWritingFile()
{
    return Session::Get().file.saving || Session::Get().file.exporting;
}
bool MFileIO::isOpeningFile()
{
    return Session::Get().file.opening;
}
bool MFileIO::isImportingFile()
{
    return Session::Get().file.importing;
}
bool MFileIO::isReferencingFile()
{
    return Session::Get().file.referencing;
}
bool MFileIO::isSavingReference()
{
    return false;
}
bool MFileIO::isNewingFile()
{
    return gNewing;
}

bool MFileIO::mustRenameToSave(MStatus* status)
{
    SetStatus(status, MS::kSuccess);
    return Session::Get().scene().fileName.empty();
}
