// Imports and exports through scene files or registered file translators.
#include "StandIns/Maya/src/io/FileTranslation.h"

#include <fstream>

#include <maya/MFileObject.h>
#include <maya/MPxFileTranslator.h>
#include <maya/MSceneMessage.h>

#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/Notify.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/io/SceneFile.h"

namespace MayaHost
{
namespace
{
using Mode = MPxFileTranslator::FileAccessMode;

/// How many of a file's first bytes identifyFile is shown.
constexpr std::size_t kIdentifyBytes = 512;

/// The extension of the file name at the end of a path, without the dot; empty when it has none.
std::string Extension(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot <= start ? std::string() : path.substr(dot + 1);
}

/// What a question to the translator answers; `fallback` when it throws.
template <typename Answer, typename Ask>
Answer AskTranslator(Ask ask, Answer fallback)
{
    try
    {
        return ask();
    }
    catch (...)
    {
        return fallback;
    }
}

/// Calls the translator's reader or writer with the file, the options and the access mode reported meanwhile by
/// MPxFileTranslator::fileAccessMode. A failure (or an exception) becomes a status naming the translator.
MStatus CallTranslator(const FileTranslatorType& type, const std::string& path, const std::string* options, Mode mode)
{
    // Held for the call: the registration may end while it runs.
    std::shared_ptr<MPxFileTranslator> translator = type.translator;
    const std::string name = type.name;
    const bool reading = mode == MPxFileTranslator::kImportAccessMode;
    MFileObject file;
    file.setRawFullName(MString(path.c_str()));
    const MString text((options ? *options : type.defaultOptions).c_str());
    MStatus status;
    {
        ScopedValue<int> access(Session::Get().file.translatorAccessMode, static_cast<int>(mode));
        status = GuardedCall(
            [&] { return reading ? translator->reader(file, text, mode) : translator->writer(file, text, mode); },
            [](const char* what) { return MStatus(MS::kFailure, ExceptionText(what)); });
    }
    if (status)
        return status;
    return MStatus(status.statusCode(), "The file translator \"" + name + "\" failed " +
                                            (reading ? "reading " : "writing ") + path + ": " +
                                            status.errorString().asChar());
}

/// The translator that reads a file given without a type: the first that says the file is its own, else the
/// first that says it could be; null when none does.
const FileTranslatorType* IdentifyTranslator(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char buffer[kIdentifyBytes] = {};
    in.read(buffer, sizeof buffer);
    const short size = static_cast<short>(in.gcount());
    MFileObject file;
    file.setRawFullName(MString(path.c_str()));
    const FileTranslatorType* couldBe = nullptr;
    for (const auto& type : Session::Get().fileTranslators)
    {
        const MPxFileTranslator& t = *type.translator;
        if (!AskTranslator([&] { return t.haveReadMethod(); }, false))
            continue;
        auto kind =
            AskTranslator([&] { return t.identifyFile(file, buffer, size); }, MPxFileTranslator::kNotMyFileType);
        if (kind == MPxFileTranslator::kIsMyFileType)
            return &type;
        if (kind == MPxFileTranslator::kCouldBeMyFileType && !couldBe)
            couldBe = &type;
    }
    return couldBe;
}

/// The translator a type names, checked for the direction; null with the reason in `status` otherwise.
const FileTranslatorType* TranslatorFor(const std::string& typeName, bool reading, MStatus& status)
{
    const FileTranslatorType* type = FindFileTranslator(typeName);
    if (!type)
    {
        status = MStatus(MS::kInvalidParameter, "Invalid file type specified: " + typeName);
        return nullptr;
    }
    const MPxFileTranslator& t = *type->translator;
    bool able = reading ? AskTranslator([&] { return t.haveReadMethod(); }, false)
                        : AskTranslator([&] { return t.haveWriteMethod(); }, false);
    if (!able)
    {
        status = MStatus(MS::kInvalidParameter, "The file type \"" + typeName + "\" cannot be " +
                                                    (reading ? "imported" : "exported") + " (its translator does not " +
                                                    (reading ? "read" : "write") + " files)");
        return nullptr;
    }
    status = MS::kSuccess;
    return type;
}

MStatus ImportWithTranslator(const FileTranslatorType& type, const std::string& path, const std::string* options)
{
    Session& session = Session::Get();
    if (!std::ifstream(path))
        return MStatus(MS::kNotFound, "File not found: " + path);
    if (!Notify::SceneCheck(MSceneMessage::kBeforeImportCheck))
        return MStatus(MS::kFailure, "A callback cancelled importing " + path);
    ScopedValue<bool> importing(session.file.importing, true);
    ScopedValue<bool> reading(session.file.readingFile, true);
    Notify::SceneMessage(MSceneMessage::kBeforeImport);
    MStatus status = CallTranslator(type, path, options, MPxFileTranslator::kImportAccessMode);
    // Imports are not undone, as with scene files.
    session.scene().undoQueue().flush();
    if (status)
        Notify::SceneMessage(MSceneMessage::kAfterImport);
    return status;
}

MStatus ExportWithTranslator(const FileTranslatorType& type, const std::string& path, const std::string* options,
                             bool selected)
{
    Session& session = Session::Get();
    if (!Notify::SceneCheck(MSceneMessage::kBeforeExportCheck))
        return MStatus(MS::kFailure, "A callback cancelled exporting " + path);
    ScopedValue<bool> exporting(session.file.exporting, true);
    Notify::SceneMessage(MSceneMessage::kBeforeExport);
    MStatus status =
        CallTranslator(type, path, options,
                       selected ? MPxFileTranslator::kExportActiveAccessMode : MPxFileTranslator::kExportAccessMode);
    if (status)
        Notify::SceneMessage(MSceneMessage::kAfterExport);
    return status;
}
} // namespace

const FileTranslatorType* FindFileTranslator(const std::string& name)
{
    for (const auto& type : Session::Get().fileTranslators)
        if (type.name == name)
            return &type;
    return nullptr;
}

MStatus ImportFile(const std::string& path, const std::string& type, const std::string* options)
{
    SceneFormat format;
    if (type.empty())
    {
        const FileTranslatorType* identified =
            SceneFormatFromName(Extension(path), format) ? nullptr : IdentifyTranslator(path);
        return identified ? ImportWithTranslator(*identified, path, options) : ImportScene(path);
    }
    if (SceneFormatFromName(type, format))
        return ImportScene(path);
    MStatus status;
    const FileTranslatorType* translator = TranslatorFor(type, true, status);
    return translator ? ImportWithTranslator(*translator, path, options) : status;
}

MStatus ExportFile(const std::string& path, const std::string& type, const std::string* options, bool selected,
                   std::string* written)
{
    SceneFormat format = SceneFormatForPath(path);
    if (type.empty() || SceneFormatFromName(type, format))
    {
        if (written)
            *written = path;
        return SaveScene(path, format, !selected, selected);
    }
    MStatus status;
    const FileTranslatorType* translator = TranslatorFor(type, false, status);
    if (!translator)
        return status;
    std::string target = path;
    const MPxFileTranslator& t = *translator->translator;
    const std::string extension =
        AskTranslator([&] { return std::string(t.defaultExtension().asChar()); }, std::string());
    if (Extension(path).empty() && !extension.empty())
        target += "." + extension;
    if (written)
        *written = target;
    return ExportWithTranslator(*translator, target, options, selected);
}

} // namespace MayaHost
