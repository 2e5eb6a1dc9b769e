// Helpers of the stack view's Maya tests: the plug-in loaded with its MEL procedures into a host with a user
// interface (an offscreen main window and current parent), groom stacks built in MEL, the model's rows as text and
// the MEL commands the model ran with echo on.
#pragma once

#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"

#include <maya/MHostQt.h>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace StackViewTestSupport
{

using namespace HairCommandsTestSupport;
namespace Hirsuvel = Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Hirsuvel::HairStackItemState;
using Hirsuvel::HairStackItemType;
using Hirsuvel::MayaHairStackModel;

/// The MEL of a plane with guides grown from it and hair from the guides: planeShape -> guides -> hair, and the
/// hair shape groomShape under the transform groom, fed by nothing yet.
inline std::string GroomBase()
{
    return "polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0; createNode GuidesFromMeshNode -n guides; "
           "connectAttr planeShape.outMesh guides.inputMesh; createNode HairFromGuidesNode -n hair; "
           "connectAttr guides.outputGuides hair.inputGuides; connectAttr planeShape.outMesh hair.distributionMesh; "
           "createNode transform -n groom; createNode HairShape -n groomShape -p groom;";
}

/// The MEL that puts a strand operator of the type above the node below (fed by its output hair or strands).
inline std::string Operator(const std::string& type, const std::string& name, const std::string& below)
{
    const std::string output = below == "hair" ? ".outputHair" : ".outputStrands";
    return "createNode " + type + " -n " + name + "; connectAttr " + below + output + " " + name + ".inputStrands;";
}

/// The MEL that feeds the hair shape from the node's output strands.
inline std::string FeedShape(const std::string& node, const std::string& shape = "groomShape")
{
    return "connectAttr " + node + (node == "hair" ? ".outputHair " : ".outputStrands ") + shape + ".inputHair;";
}

class StackView : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
        MHostCreateUserInterface();
        Hirsuvel::SetShowingEndResult(true);
    }
    void TearDown() override
    {
        Mel("file -f -new");
        HairCommands::TearDown();
        Hirsuvel::SetShowingEndResult(true);
    }

    /// Runs the MEL (failing the test when it fails) and answers the model rebuilt from the selection.
    MayaHairStackModel& Build(const std::string& mel, const std::string& selection = "groomShape")
    {
        EXPECT_TRUE(Mel(mel)) << mel;
        EXPECT_TRUE(Mel("select -r " + selection));
        MayaHairStackModel& model = *MayaHairStackModel::GetInstance();
        model.UpdateFromSelection();
        return model;
    }

    /// The MEL texts run with echo on since the last call (the host's own notes on undo and redo left out).
    std::vector<std::string> TakeEchoedCommands()
    {
        std::vector<std::string> echoed;
        for (; taken_ < messages.size(); ++taken_)
        {
            const std::string& text = messages[taken_].second;
            if (messages[taken_].first == 0 && text.rfind("Undo: ", 0) != 0 && text.rfind("Redo: ", 0) != 0)
            {
                echoed.push_back(text);
            }
        }
        return echoed;
    }

private:
    std::size_t taken_ = 0;
};

/// Every row as "name:type", its type a digit, separated by spaces.
inline std::string Rows(const MayaHairStackModel& model)
{
    std::string text;
    for (const auto& [name, type] : model.GetRowNamesAndTypes())
    {
        text += (text.empty() ? "" : " ") + std::string(name.asChar()) + ":" + std::to_string(int(type));
    }
    return text;
}

/// The name column's display text of every row, separated by "|".
inline std::string Texts(const MayaHairStackModel& model)
{
    std::string text;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        text += (row > 0 ? "|" : "") +
                model.data(model.index(row, MayaHairStackModel::NameColumn), Qt::DisplayRole).toString().toStdString();
    }
    return text;
}

/// The name-column indices of the rows.
inline std::vector<QModelIndex> Cells(const MayaHairStackModel& model, const std::vector<int>& rows)
{
    std::vector<QModelIndex> cells;
    for (int row : rows)
    {
        cells.push_back(model.index(row, MayaHairStackModel::NameColumn));
    }
    return cells;
}

/// The menu's entries: each action's text ("-" for a separator), " (off)" after a disabled one, separated by "|".
inline std::string MenuText(const QMenu& menu)
{
    std::string text;
    for (const QAction* action : menu.actions())
    {
        const std::string entry = action->isSeparator() ? "-" : action->text().toStdString();
        text += (text.empty() ? "" : "|") + entry + (action->isEnabled() ? "" : " (off)");
    }
    return text;
}

/// The context menu the model fills for the rows.
inline std::string ContextMenu(MayaHairStackModel& model, const std::vector<int>& rows)
{
    QMenu menu;
    const std::vector<QModelIndex> cells = Cells(model, rows);
    model.PopulateContextMenu(&menu, cells.empty() ? QModelIndex() : cells.front(), cells);
    return MenuText(menu);
}

} // namespace StackViewTestSupport
