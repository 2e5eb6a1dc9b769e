#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/LoadGroom.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SaveGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroomTemplateAssembly.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"
#include "Plugins/Hirsuvel/UI/SelectGroomDialog.h"

#include <maya/MArgDatabase.h>
#include <maya/MDagPath.h>
#include <maya/MGlobal.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MQtUtil.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <deque>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace
{

std::vector<MObjectHandle> AllNodes()
{
    std::vector<MObjectHandle> nodes;
    for (MItDependencyNodes it; !it.isDone(); it.next())
    {
        nodes.emplace_back(it.thisNode());
    }
    return nodes;
}

/// The nodes alive now that were not among those before.
std::vector<MObjectHandle> NodesMadeSince(const std::vector<MObjectHandle>& before)
{
    std::vector<MObjectHandle> made;
    for (const MObjectHandle& node : AllNodes())
    {
        if (std::find(before.begin(), before.end(), node) == before.end())
        {
            made.push_back(node);
        }
    }
    return made;
}

/// The list replaced by the internal faces of its last item's components (the other items dropped).
MStatus ConvertToFaces(MSelectionList& list)
{
    MStringArray strings;
    list.getSelectionStrings(list.length() - 1, strings);
    std::string command = "polyListComponentConversion -toFace -internal";
    for (unsigned i = 0; i < strings.length(); ++i)
    {
        command += " " + ToMelStringLiteral(strings[i].asChar());
    }
    MStringArray faces;
    MStatus status = MGlobal::executeCommand(MString(command.c_str()), faces, false, false);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "MGlobal::executeCommand( \"polyListComponentConversion\" )"))
    {
        return status;
    }
    list.clear();
    for (unsigned i = 0; i < faces.length(); ++i)
    {
        list.add(faces[i]);
    }
    return MS::kSuccess;
}

/// The shapes below the path, breadth first.
void AppendShapesBreadthFirst(const MDagPath& start, MObjectArray& shapes)
{
    std::deque<MDagPath> queue{start};
    while (!queue.empty())
    {
        MDagPath path = queue.front();
        queue.pop_front();
        const unsigned children = path.childCount();
        if (children > 0)
        {
            for (unsigned i = 0; i < children; ++i)
            {
                MDagPath child = path;
                child.push(path.child(i));
                queue.push_back(child);
            }
        }
        else if (path.extendToShape())
        {
            shapes.append(path.node());
        }
    }
}

/// The groom filter of a selected target, as the selection dialog calls it.
bool ApplicableToTarget(const wchar_t* path)
{
    return IsGroomApplicableToTarget(path);
}

} // namespace

MSyntax LoadGroom::CreateSyntax()
{
    MSyntax syntax;
    syntax.addFlag("-p", "-path", MSyntax::kString);
    syntax.addFlag("-s", "-scale", MSyntax::kDouble);
    syntax.addFlag("-d", "-detail", MSyntax::kDouble);
    syntax.setObjectType(MSyntax::kSelectionList, 0);
    syntax.useSelectionAsDefault(true);
    return syntax;
}

MString LoadGroom::CompleteGroomPath(const MString& text)
{
    const std::wstring path = ToWideString(std::string_view(text.asChar()));
    if (!path.empty() && path.front() == L'<')
    {
        return text;
    }
    return MString(ToNarrowString(SaveGroom::PlaceInGroomFolder(SaveGroom::GroomFilePath(path))).c_str());
}

MStatus LoadGroom::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus LoadGroom::Run(const MArgList& arguments)
{
    scale_ = 1.0;
    detail_ = 1.0;
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    status = CollectTargets(argDb);
    if (!status)
    {
        return status;
    }
    if (argDb.isFlagSet("-path"))
    {
        status = ReadPathFlags(argDb);
        return status ? redoIt() : status;
    }
    // In batch mode nobody could answer the modal dialog; a test answers it with a responder.
    if (!::Zantiv::Plugins::Hirsuvel::SelectGroomDialog::HasResponder() && IsBatchMode())
    {
        MGlobal::displayError("HvLoadGroom: no dialog can be shown here; give the groom file with -path");
        return MS::kFailure;
    }
    return AskDialog();
}

MStatus LoadGroom::CollectTargets(const MArgDatabase& argDb)
{
    MSelectionList list;
    argDb.getObjects(list);
    if (list.length() > 0)
    {
        MDagPath path;
        MObject component;
        list.getDagPath(list.length() - 1, path, component);
        if (!component.isNull())
        {
            const MStatus status = ConvertToFaces(list);
            if (!status)
            {
                return status;
            }
        }
    }
    targetObjects_.clear();
    targetComponents_ = MObject();
    for (unsigned i = 0; i < list.length(); ++i)
    {
        MDagPath path;
        if (list.getDagPath(i, path, targetComponents_))
        {
            AppendShapesBreadthFirst(path, targetObjects_);
        }
    }
    return MS::kSuccess;
}

MStatus LoadGroom::ReadPathFlags(const MArgDatabase& argDb)
{
    MStatus status = argDb.getFlagArgument("-path", 0, pathOrXmlString_);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getFlagArgument( \"-path\", 0, pathOrXmlString_ )"))
    {
        return status;
    }
    pathOrXmlString_ = CompleteGroomPath(pathOrXmlString_);
    if (argDb.isFlagSet("-scale"))
    {
        status = argDb.getFlagArgument("-scale", 0, scale_);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getFlagArgument( \"-scale\", 0, scale_ )"))
        {
            return status;
        }
    }
    if (argDb.isFlagSet("-detail"))
    {
        status = argDb.getFlagArgument("-detail", 0, detail_);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getFlagArgument( \"-detail\", 0, detail_ )"))
        {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus LoadGroom::AskDialog()
{
    using ::Zantiv::Plugins::Hirsuvel::SelectGroomDialog;
    GroomTargetObject() = targetObjects_.length() > 0 ? targetObjects_[0] : MObject();
    auto& library = ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary();
    const ::Zantiv::Plugins::Hirsuvel::GroomFilter filter =
        GroomTargetObject().isNull() ? nullptr : &ApplicableToTarget;
    SelectGroomDialog dialog(QString::fromStdWString(library.GetGroomDirectory()), filter, MQtUtil::mainWindow());
    if (dialog.exec() != QDialog::Accepted)
    {
        return MS::kFailure;
    }
    library.SetGroomDirectory(dialog.GetPathText().toStdWString());
    pathOrXmlString_ = MString(dialog.GetSelectedGroomPath().toUtf8().constData());
    if (pathOrXmlString_.length() == 0)
    {
        MGlobal::displayError("HvLoadGroom: no groom was chosen");
        return MS::kFailure;
    }
    scale_ = dialog.GetScale();
    detail_ = dialog.GetDetail();
    return redoIt();
}

MStatus LoadGroom::redoIt()
{
    return RunCommandBody(
        [&]
        {
            const std::vector<MObjectHandle> before = AllNodes();
            MSelectionList selection;
            MGlobal::getActiveSelectionList(selection);
            dagModifer_ = std::make_unique<MDagModifier>();
            const MString shape = CreateGroom(ToWideString(std::string_view(pathOrXmlString_.asChar())), *dagModifer_,
                                              targetObjects_, targetComponents_, scale_, detail_);
            createdNodes_ = NodesMadeSince(before);
            if (shape.length() == 0)
            {
                // Nothing of a groom that could not be made stays: the scene is as it was before the load.
                RemoveCreatedNodes();
                MGlobal::setActiveSelectionList(selection);
                const bool text = pathOrXmlString_.length() > 0 && pathOrXmlString_.asChar()[0] == '<';
                MGlobal::displayError(MString("HvLoadGroom: the groom ") + (text ? "text" : pathOrXmlString_) +
                                      " could not be made (see the messages above); nothing of it was kept");
                return MStatus(MS::kFailure);
            }
            clearResult();
            setResult(shape);
            return MStatus(MS::kSuccess);
        });
}

MStatus LoadGroom::undoIt()
{
    return RunCommandBody(
        [&]
        {
            // Every step of the modifier made or wired nodes of this load, and the operators were spliced in
            // outside it: removing the nodes the load made undoes both (undoing the modifier's steps after the
            // splice would fail on connections it no longer finds).
            RemoveCreatedNodes();
            return MStatus(MS::kSuccess);
        });
}

void LoadGroom::RemoveCreatedNodes()
{
    // Transforms first: removing one takes its shapes along, whose handles then no longer hold.
    std::stable_partition(createdNodes_.begin(), createdNodes_.end(),
                          [](const MObjectHandle& node) { return node.object().hasFn(MFn::kTransform); });
    for (const MObjectHandle& node : createdNodes_)
    {
        if (node.isValid() && !node.object().isNull())
        {
            MDagModifier remover;
            remover.deleteNode(node.object());
            remover.doIt();
        }
    }
    createdNodes_.clear();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
