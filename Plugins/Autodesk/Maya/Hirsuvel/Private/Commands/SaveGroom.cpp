#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SaveGroom.h"

#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MessageBoxes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroomTemplateAssembly.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"
#include "Plugins/Hirsuvel/UI/GenerateGroomDialog.h"

#include <maya/MArgDatabase.h>
#include <maya/MGlobal.h>
#include <maya/MObjectArray.h>
#include <maya/MQtUtil.h>

#include <QImage>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace
{

constexpr int ThumbnailSize = 64;

bool EndsWith(const std::wstring& text, const std::wstring& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// The thumbnail chosen in the dialog, or empty when it cannot be read or its odd size is declined.
std::string AcceptedThumbnail(const std::string& path)
{
    if (path.empty())
    {
        return path;
    }
    const QImage image(QString::fromUtf8(path.c_str()));
    if (image.isNull())
    {
        ShowInformation("Could not load thumbnail file, generating groom without a thumbnail!", nullptr);
        return std::string();
    }
    if (image.width() == ThumbnailSize && image.height() == ThumbnailSize)
    {
        return path;
    }
    return AskQuestion(L"Thumbnail image size is not 64x64, do you want to use it anyway?", true) ? path
                                                                                                  : std::string();
}

/// Whether an existing file may be replaced: asked, except in batch mode where nobody can answer and the file is
/// kept.
bool MayOverwrite(const std::wstring& file)
{
    if (IsBatchMode())
    {
        MGlobal::displayWarning(MString(("HvSaveGroom: the groom file " + ToNarrowString(file) +
                                         " already exists and is kept; use -forceOverwrite to replace it")
                                            .c_str()));
        return false;
    }
    return AskQuestion(L"Groom file already exists, overwrite?", true);
}

} // namespace

MSyntax SaveGroom::CreateSyntax()
{
    MSyntax syntax;
    syntax.addFlag("-p", "-path", MSyntax::kString);
    syntax.addFlag("-t", "-thumbnail", MSyntax::kString);
    syntax.addFlag("-o", "-optional");
    syntax.addFlag("-fo", "-forceOverwrite");
    return syntax;
}

std::wstring SaveGroom::GroomFilePath(const std::wstring& path)
{
    const std::wstring extension = ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary().GetGroomFileExtension();
    return EndsWith(path, extension) ? path : path + extension;
}

std::wstring SaveGroom::PlaceInGroomFolder(const std::wstring& path)
{
    if (path.find_first_of(L"/\\") != std::wstring::npos)
    {
        return path;
    }
    return CombinePath(
        std::wstring_view(::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary().GetGroomDirectory()),
        std::wstring_view(path));
}

MStatus SaveGroom::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus SaveGroom::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    Request request;
    if (argDb.isFlagSet("-path"))
    {
        status = ReadFlags(argDb, request);
        if (!status)
        {
            return status;
        }
    }
    // In batch mode nobody could answer the modal dialog; a test answers it with a responder.
    else if (!::Zantiv::Plugins::Hirsuvel::GenerateGroomDialog::HasResponder() && IsBatchMode())
    {
        MGlobal::displayError("HvSaveGroom: no dialog can be shown here; give the groom file with -path");
        return MS::kFailure;
    }
    else if (!AskDialog(request))
    {
        return MS::kSuccess;
    }
    const std::wstring file = GroomFilePath(request.path);
    if (FileExists(file) && !request.forceOverwrite && !MayOverwrite(file))
    {
        return MS::kSuccess;
    }
    return Save(request);
}

MStatus SaveGroom::ReadFlags(const MArgDatabase& argDb, Request& request)
{
    MString path;
    MStatus status = argDb.getFlagArgument("-path", 0, path);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getFlagArgument( \"-path\", 0, path )"))
    {
        return status;
    }
    request.path = PlaceInGroomFolder(ToWideString(std::string_view(path.asChar())));
    if (argDb.isFlagSet("-thumbnail"))
    {
        MString thumbnailPath;
        status = argDb.getFlagArgument("-thumbnail", 0, thumbnailPath);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getFlagArgument( \"-thumbnail\", 0, thumbnailPath )"))
        {
            return status;
        }
        request.thumbnailPath = thumbnailPath.asChar();
    }
    request.optional = argDb.isFlagSet("-optional");
    request.forceOverwrite = argDb.isFlagSet("-forceOverwrite");
    return MS::kSuccess;
}

bool SaveGroom::AskDialog(Request& request)
{
    auto& library = ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary();
    ::Zantiv::Plugins::Hirsuvel::GenerateGroomDialog dialog(
        "NewGroom", QString::fromStdWString(library.GetGroomDirectory()), MQtUtil::mainWindow());
    if (dialog.exec() != QDialog::Accepted)
    {
        return false;
    }
    const std::wstring directory = dialog.GetDirectory().toStdWString();
    library.SetGroomDirectory(directory);
    request.path = CombinePath(std::wstring_view(directory), std::wstring_view(dialog.GetName().toStdWString()));
    request.optional = dialog.IsBaseObjectOptional();
    request.forceOverwrite = false;
    request.thumbnailPath = AcceptedThumbnail(dialog.GetThumbnailPath().toUtf8().toStdString());
    return true;
}

MStatus SaveGroom::Save(const Request& request)
{
    const std::shared_ptr<MayaHairStackModel> model = MayaHairStackModel::GetInstance();
    model->UpdateFromSelection();
    int baseObjectCount = 1;
    const MObjectArray nodes = model->GetStackObjects(baseObjectCount);
    if (nodes.length() < 2)
    {
        MGlobal::displayError("HvSaveGroom: select a node of a groom's stack to save (the stack shown holds fewer "
                              "than two nodes); no file was written");
        return MS::kFailure;
    }
    const MString path(ToNarrowString(request.path).c_str());
    if (!GetGroomGeometry(nodes, baseObjectCount, path, MString(request.thumbnailPath.c_str()), request.optional))
    {
        return MS::kFailure;
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
