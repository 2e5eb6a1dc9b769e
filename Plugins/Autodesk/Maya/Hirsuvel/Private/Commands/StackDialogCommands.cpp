#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/StackDialogCommands.h"

#include "Plugins/Autodesk/Maya/DisplayedErrors.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HairStackDialogControl.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"
#include "Plugins/Hirsuvel/UI/HairStackDialog.h"

#include <maya/MArgDatabase.h>
#include <maya/MIntArray.h>
#include <maya/MQtUtil.h>
#include <maya/MStringArray.h>

#include <QWidget>

#include <algorithm>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace
{

/// One value per row: the rows' item types, selection or state icons.
std::vector<int> RowValues(const MArgDatabase& argDb, const MayaHairStackModel& model)
{
    const std::vector<std::pair<MString, HairStackItemType>> rows = model.GetRowNamesAndTypes();
    std::vector<int> values(rows.size(), 0);
    if (argDb.isFlagSet("-itemTypes"))
    {
        std::transform(rows.begin(), rows.end(), values.begin(), [](const auto& row) { return int(row.second); });
    }
    else if (argDb.isFlagSet("-hasStateIcon"))
    {
        for (std::size_t row = 0; row < rows.size(); ++row)
        {
            const QModelIndex cell = model.index(int(row), MayaHairStackModel::StateColumn);
            values[row] = model.data(cell, Qt::DecorationRole).isValid() ? 1 : 0;
        }
    }
    else if (const Plugins::Hirsuvel::HairStackDialog* dialog = GetHairStackDialog())
    {
        for (const QModelIndex& index : dialog->GetSelectedIndices())
        {
            if (index.row() >= 0 && index.row() < int(values.size()))
            {
                values[std::size_t(index.row())] = 1;
            }
        }
    }
    return values;
}

} // namespace

MSyntax ShowHairStackDialog::CreateSyntax()
{
    MSyntax syntax;
    syntax.enableQuery(true);
    syntax.addFlag("-sh", "-show");
    syntax.addFlag("-hd", "-hide");
    syntax.addFlag("-ui", "-createUI");
    return syntax;
}

MStatus ShowHairStackDialog::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus ShowHairStackDialog::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!status)
    {
        ThrowDisplayedError("Invalid syntax");
    }
    if (argDb.isFlagSet("-createUI"))
    {
        QWidget* container = CreateHairStackDialogWidget(nullptr);
        if (!MQtUtil::addWidgetToMayaLayout(container, MQtUtil::getCurrentParent()))
        {
            delete container;
        }
        return MS::kSuccess;
    }
    const bool found = FindHairStackDialogControl() != nullptr;
    if (argDb.isQuery())
    {
        setResult(found && IsHairStackDialogControlVisible());
        return MS::kSuccess;
    }
    if (!found)
    {
        CreateHairStackDialogWorkspaceControl();
    }
    else if (argDb.isFlagSet("-show") || (!IsHairStackDialogControlVisible() && !argDb.isFlagSet("-hide")))
    {
        MayaHairStackModel::GetInstance()->UpdateFromSelection();
        ShowHairStackDialogControl();
    }
    else
    {
        HideHairStackDialogControl();
    }
    return MS::kSuccess;
}

MSyntax UpdateHairStackDialog::CreateSyntax()
{
    MSyntax syntax;
    syntax.addFlag("-d", "-disable");
    syntax.addFlag("-e", "-enable");
    return syntax;
}

MStatus UpdateHairStackDialog::doIt(const MArgList& arguments)
{
    return RunCommandBody(
        [&]
        {
            MStatus status;
            const MArgDatabase argDb(syntax(), arguments, &status);
            MayaHairStackModel& model = *MayaHairStackModel::GetInstance();
            if (status && argDb.isFlagSet("-enable"))
            {
                model.SetUpdateSuppression(std::max(model.GetUpdateSuppression() - 1, 0));
                model.UpdateFromSelection();
            }
            else if (status && argDb.isFlagSet("-disable"))
            {
                model.SetUpdateSuppression(model.GetUpdateSuppression() + 1);
            }
            else
            {
                model.UpdateFromSelection();
            }
            return MStatus(MS::kSuccess);
        });
}

MSyntax GetHairStackDialogNodes::CreateSyntax()
{
    MSyntax syntax;
    syntax.addFlag("-s", "-selection");
    syntax.addFlag("-it", "-itemTypes");
    syntax.addFlag("-hsi", "-hasStateIcon");
    syntax.addFlag("-i", "-index", MSyntax::kLong);
    return syntax;
}

MStatus GetHairStackDialogNodes::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus GetHairStackDialogNodes::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!status)
    {
        ThrowDisplayedError("Invalid syntax");
    }
    const std::shared_ptr<MayaHairStackModel> model = MayaHairStackModel::GetInstance();
    const std::vector<std::pair<MString, HairStackItemType>> rows = model->GetRowNamesAndTypes();
    int index = -1;
    if (argDb.isFlagSet("-index"))
    {
        if (!argDb.getFlagArgument("-index", 0, index))
        {
            ThrowDisplayedError("Invalid -i argument");
        }
        CheckOrThrowDisplayedOutOfRange(index >= 0 && index < int(rows.size()), "-i argument out of range");
    }
    const bool answersValues =
        argDb.isFlagSet("-itemTypes") || argDb.isFlagSet("-selection") || argDb.isFlagSet("-hasStateIcon");
    if (!answersValues)
    {
        MStringArray names;
        for (const auto& row : rows)
        {
            names.append(row.first);
        }
        index < 0 ? setResult(names) : setResult(names[unsigned(index)]);
        return MS::kSuccess;
    }
    const std::vector<int> values = RowValues(argDb, *model);
    if (index >= 0)
    {
        const bool asBool = argDb.isFlagSet("-hasStateIcon") && !argDb.isFlagSet("-itemTypes");
        asBool ? setResult(values[std::size_t(index)] != 0) : setResult(values[std::size_t(index)]);
        return MS::kSuccess;
    }
    setResult(MIntArray(values.data(), unsigned(values.size())));
    return MS::kSuccess;
}

MSyntax ShowEndResult::CreateSyntax()
{
    MSyntax syntax;
    syntax.enableQuery(true);
    syntax.addArg(MSyntax::kBoolean);
    return syntax;
}

MStatus ShowEndResult::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus ShowEndResult::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!status)
    {
        ThrowDisplayedLogicError("Invalid syntax");
    }
    if (!MayaHairStackModel::Exists())
    {
        ThrowDisplayedLogicError("Stack dialog not found");
    }
    if (argDb.isQuery())
    {
        setResult(IsShowingEndResult());
        return MS::kSuccess;
    }
    bool show = false;
    if (!argDb.getCommandArgument(0, show))
    {
        ThrowDisplayedError("Expected boolean argument");
    }
    MayaHairStackModel::GetInstance()->SetShowEndResult(show);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
