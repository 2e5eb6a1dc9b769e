// What the stack view's user actions do in Maya: the context menu and its actions, clicks, double clicks on a
// branch marker, the Delete key, renaming, reordering by drag and drop and the end-result switch. Every change of
// the scene is an echoed, undoable MEL command; every change of the selection Maya's undoable select.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/StackMel.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RenderSettingsNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/CurvesFromStrandsNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/MeshFromStrandsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPxNode.h>
#include <maya/MSelectionList.h>
#include <maya/MViewport2Renderer.h>

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

bool IsLiving(const MObjectHandle& handle)
{
    return handle.isValid() && handle.isAlive() && !handle.object().isNull();
}

/// The list "{ "a", "b" }" of the nodes' quoted full names.
std::string QuotedList(const std::vector<MObject>& nodes)
{
    std::string text = "{ ";
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        text += (i > 0 ? ", " : "") + QuotedFullName(nodes[i]);
    }
    return text + " }";
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// A Maya node name: an ASCII letter or an underscore, then ASCII letters, digits and underscores.
bool IsValidNodeName(const std::string& name)
{
    const auto isNameCharacter = [](char c)
    { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c) || c == '_'; };
    return !name.empty() && !IsAsciiDigit(name[0]) && std::all_of(name.begin(), name.end(), isNameCharacter);
}

std::string RemoveAll(std::string text, const std::string& part)
{
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    {
        text.erase(at, part.size());
    }
    return text;
}

/// Whether the last "Shape" of the name starts after its first character and is followed by digits only.
bool EndsInShapeSuffix(const std::string& name)
{
    const std::size_t at = name.rfind("Shape");
    if (at == std::string::npos || at == 0)
    {
        return false;
    }
    return std::all_of(name.begin() + std::ptrdiff_t(at + 5), name.end(), IsAsciiDigit);
}

/// The node's short name: its name without a DAG path.
std::string ShortName(const MObject& node)
{
    return MFnDependencyNode(node).name().asChar();
}

} // namespace

void MayaHairStackModel::CreateActions()
{
    const auto make = [this](const char* text, const char* slot)
    {
        auto* action = new QAction(QString::fromLatin1(text), this);
        action->setObjectName(QString::fromLatin1(text));
        connect(action, SIGNAL(triggered()), this, slot);
        return action;
    };
    copyAction_ = make("Copy", SLOT(CopyNode()));
    pasteAction_ = make("Paste", SLOT(PasteNode()));
    deleteAction_ = make("Delete", SLOT(DeleteNode()));
    deleteHistoryAction_ = make("Delete History", SLOT(DeleteHistory()));
    collapseAction_ = make("Collapse Up To Here", SLOT(CollapseNode()));
    enableAction_ = make("Enable/Disable", SLOT(EnableNode()));
}

QAction* MayaHairStackModel::GetAction(const char* text) const
{
    return findChild<QAction*>(QString::fromLatin1(text), Qt::FindDirectChildrenOnly);
}

void MayaHairStackModel::SetItemState(const QModelIndex& index, HairStackItemState state)
{
    if (!index.isValid() || index.row() >= int(items_.size()))
    {
        return;
    }
    const HairStackItem& item = *items_[std::size_t(index.row())];
    if (!IsLiving(item.node) || item.state == HairStackItemState::None || item.state == state)
    {
        return;
    }
    if (index.row() != 0)
    {
        RunStackEdit("HvEnableOperator " + QuotedFullName(item.node.object()) +
                     (state == HairStackItemState::On ? " 1" : " 0"));
    }
    else
    {
        SetShowingEndResult(state == HairStackItemState::On);
        RefreshViewport();
        UpdateViewSelection();
    }
    HairStackModel::SetItemState(index, state);
}

void MayaHairStackModel::SelectInMaya(const std::vector<QModelIndex>& selected)
{
    MSelectionList list;
    for (const QModelIndex& index : selected)
    {
        if (!index.isValid() || index.row() >= int(items_.size()))
        {
            continue;
        }
        const HairStackItem& item = *items_[std::size_t(index.row())];
        std::vector<MObjectHandle> nodes = item.multi ? item.objects : std::vector<MObjectHandle>{item.node};
        for (const MObjectHandle& node : nodes)
        {
            if (!IsLiving(node))
            {
                continue;
            }
            MDagPath path;
            if (node.object().hasFn(MFn::kDagNode) && MFnDagNode(node.object()).getPath(path))
            {
                list.add(path);
            }
            else
            {
                list.add(node.object());
            }
        }
    }
    if (list.length() != 1)
    {
        return;
    }
    ++updateSuppression_;
    MGlobal::selectCommand(list, MGlobal::kReplaceList);
    --updateSuppression_;
    RefreshViewport();
}

void MayaHairStackModel::HandleItemClicked(const QModelIndex& index, const std::vector<QModelIndex>& selected)
{
    if (!index.isValid() || index.row() >= int(items_.size()))
    {
        return;
    }
    const bool branch = items_[std::size_t(index.row())]->type == HairStackItemType::Branch;
    if (index.column() == NameColumn && !branch)
    {
        SelectInMaya(selected);
    }
    else
    {
        UpdateViewSelection();
    }
    HairStackModel::HandleItemClicked(index, selected);
}

void MayaHairStackModel::HandleItemDoubleClicked(const QModelIndex& index, const std::vector<QModelIndex>&)
{
    if (index.isValid() && index.column() == NameColumn && index.row() < int(items_.size()) &&
        items_[std::size_t(index.row())]->type == HairStackItemType::Branch)
    {
        SwitchBranch(index.row());
    }
}

void MayaHairStackModel::SwitchBranch(int row)
{
    if (row <= 0 || row + 1 >= int(items_.size()) || !IsLiving(items_[std::size_t(row - 1)]->node) ||
        !IsLiving(items_[std::size_t(row + 1)]->node))
    {
        return;
    }
    const MObject above = items_[std::size_t(row - 1)]->node.object();
    const std::string aboveName = ShortName(above);
    const MStringArray branches =
        RunStackQueryByName("HvGetStackAbove", MString(ShortName(items_[std::size_t(row + 1)]->node.object()).c_str()));
    for (unsigned i = 0; i < branches.length(); ++i)
    {
        if (aboveName != branches[i].asChar())
        {
            continue;
        }
        const MString next = branches[i + 1 < branches.length() ? i + 1 : 0];
        if (aboveName != next.asChar())
        {
            UpdateFromObjects({GetDepNodeByName(next.asChar())});
        }
        return;
    }
}

void MayaHairStackModel::DeleteItems(const std::vector<QModelIndex>& selected)
{
    std::vector<MObject> nodes;
    for (const QModelIndex& index : selected)
    {
        if (index.isValid() && index.row() < int(items_.size()) && IsLiving(items_[std::size_t(index.row())]->node))
        {
            nodes.push_back(items_[std::size_t(index.row())]->node.object());
        }
    }
    DeleteNodes(nodes);
}

void MayaHairStackModel::DeleteNodes(const std::vector<MObject>& nodes)
{
    ++updateSuppression_;
    for (const MObject& node : nodes)
    {
        const MString name = IsObjectValid(node) ? GetObjectName(node, true) : MString();
        if (name.length() > 0 && !RunStackEdit("HvDeleteStrandOperator " + Quoted(name)))
        {
            break;
        }
    }
    --updateSuppression_;
    if (updateSuppression_ <= 0)
    {
        UpdateFromSelection();
    }
}

void MayaHairStackModel::RefreshViewport()
{
    for (const auto& item : items_)
    {
        if (IsLiving(item->node))
        {
            MHWRender::MRenderer::setGeometryDrawDirty(item->node.object(), true);
        }
    }
    MStatus status;
    const M3dView view = M3dView::active3dView(&status);
    if (status && view.getRendererName() != M3dView::kViewport2Renderer)
    {
        M3dView::active3dView().refresh(true, true);
    }
}

void MayaHairStackModel::SetShowEndResult(bool show)
{
    if (show == IsShowingEndResult() || items_.empty())
    {
        return;
    }
    SetItemState(index(0, StateColumn), show ? HairStackItemState::On : HairStackItemState::Off);
}

void MayaHairStackModel::PopulateContextMenu(QMenu* menu, const QModelIndex&, const std::vector<QModelIndex>& selected)
{
    std::vector<MObject> nodes;
    bool endResultSelected = false;
    bool anyWithoutState = false;
    for (const QModelIndex& index : selected)
    {
        if (!index.isValid() || index.row() >= int(items_.size()))
        {
            continue;
        }
        const HairStackItem& item = *items_[std::size_t(index.row())];
        if (item.type == HairStackItemType::BaseShape)
        {
            return;
        }
        if (IsLiving(item.node))
        {
            nodes.push_back(item.node.object());
        }
        endResultSelected = endResultSelected || item.type == HairStackItemType::EndResultShape;
        anyWithoutState = anyWithoutState || item.state == HairStackItemState::None;
    }
    if (nodes.empty())
    {
        return;
    }
    contextNodes_ = nodes;
    deleteAction_->setText("Delete");
    AddContextActions(menu, endResultSelected, anyWithoutState, int(selected.size()));
}

void MayaHairStackModel::AddContextActions(QMenu* menu, bool endResultSelected, bool anyWithoutState, int selectedCount)
{
    if (endResultSelected)
    {
        if (selectedCount == 1)
        {
            menu->addSeparator();
            deleteAction_->setText("Delete All");
            const MFnDependencyNode shape(contextNodes_.front());
            if (shape.typeId().id() >> 8 != TypeIdBlock)
            {
                menu->addAction(deleteHistoryAction_);
            }
        }
        menu->addAction(deleteAction_);
        return;
    }
    enableAction_->setEnabled(!anyWithoutState);
    menu->addAction(enableAction_);
    menu->addAction(copyAction_);
    pasteAction_->setEnabled(!clipboard_.empty() && contextNodes_.size() == 1);
    menu->addAction(pasteAction_);
    if (contextNodes_.size() == 1)
    {
        const MPxNode* user = MFnDependencyNode(contextNodes_.front()).userNode();
        if (dynamic_cast<const RenderSettingsNode*>(user) == nullptr &&
            dynamic_cast<const MeshFromStrandsNode*>(user) == nullptr &&
            dynamic_cast<const CurvesFromStrandsNode*>(user) == nullptr)
        {
            menu->addAction(collapseAction_);
        }
    }
    menu->addSeparator();
    menu->addAction(deleteAction_);
}

void MayaHairStackModel::ReorderItems(int targetRow, const std::vector<int>& rows)
{
    // Dropped rows out of the model are refused, and so is a target without a living node (a branch marker).
    if (targetRow < 0 || targetRow >= int(items_.size()) || !IsLiving(items_[std::size_t(targetRow)]->node))
    {
        return;
    }
    std::vector<MObject> moved;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        if (*row < 0 || *row >= int(items_.size()))
        {
            return;
        }
        const HairStackItem& item = *items_[std::size_t(*row)];
        const bool movable =
            item.type == HairStackItemType::Operator || item.type == HairStackItemType::InactiveOperator;
        if (movable && IsLiving(item.node))
        {
            moved.push_back(item.node.object());
        }
    }
    if (!moved.empty())
    {
        RunStackEdit("HvReorderStack " + QuotedFullName(items_[std::size_t(targetRow)]->node.object()) + " " +
                     QuotedList(moved));
    }
}

bool MayaHairStackModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(items_.size()))
    {
        return false;
    }
    std::string newName = value.toString().trimmed().toUtf8().constData();
    std::replace(newName.begin(), newName.end(), ' ', '_');
    std::string oldName = GetItemName(index.row()).asChar();
    if (newName == oldName)
    {
        return false;
    }
    RenameParentOfShape(index.row(), oldName, newName);
    if (!IsValidNodeName(newName))
    {
        MGlobal::displayError(MString(("Cannot rename \"" + oldName + "\" to \"" + newName +
                                       "\": a node name has letters, digits and underscores and does not start "
                                       "with a digit")
                                          .c_str()));
        return false;
    }
    if (!RunStackEdit("rename " + Quoted(MString(oldName.c_str())) + " " + Quoted(MString((":" + newName).c_str()))))
    {
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

void MayaHairStackModel::RenameParentOfShape(int row, std::string& oldName, std::string& newName) const
{
    // The end-result shape named after its transform ("hairShape1" under "hair1"): the transform is renamed.
    const MObject node = IsLiving(items_[std::size_t(row)]->node) ? items_[std::size_t(row)]->node.object() : MObject();
    if (row != 0 || node.isNull() || !node.hasFn(MFn::kDagNode) || MFnDagNode(node).parentCount() == 0 ||
        !EndsInShapeSuffix(oldName))
    {
        return;
    }
    const std::string parentName = ShortName(MFnDagNode(node).parent(0));
    if (RemoveAll(oldName, "Shape") == parentName)
    {
        oldName = parentName;
        newName = RemoveAll(newName, "Shape");
    }
}

void MayaHairStackModel::CopyNode()
{
    Plugins::Hirsuvel::RunGuarded("MayaHairStackModel::CopyNode",
                                  [this] { clipboard_.assign(contextNodes_.rbegin(), contextNodes_.rend()); });
}

void MayaHairStackModel::PasteNode()
{
    Plugins::Hirsuvel::RunGuarded(
        "MayaHairStackModel::PasteNode",
        [this]
        {
            if (contextNodes_.size() != 1)
            {
                return;
            }
            clipboard_.erase(std::remove_if(clipboard_.begin(), clipboard_.end(),
                                            [](const MObject& node) { return !IsObjectValid(node); }),
                             clipboard_.end());
            if (!clipboard_.empty())
            {
                RunStackEdit("HvCopyNode " + QuotedList(clipboard_) + " " + QuotedFullName(contextNodes_.front()));
            }
        });
}

void MayaHairStackModel::DeleteNode()
{
    Plugins::Hirsuvel::RunGuarded("MayaHairStackModel::DeleteNode", [this] { DeleteNodes(contextNodes_); });
}

void MayaHairStackModel::DeleteHistory()
{
    Plugins::Hirsuvel::RunGuarded("MayaHairStackModel::DeleteHistory",
                                  [this]
                                  {
                                      if (contextNodes_.empty())
                                      {
                                          return;
                                      }
                                      RunStackEdit("HvDeleteBranch( " + QuotedFullName(contextNodes_.front()) +
                                                   ", 1 )");
                                      if (updateSuppression_ <= 0)
                                      {
                                          UpdateFromSelection();
                                      }
                                  });
}

void MayaHairStackModel::CollapseNode()
{
    Plugins::Hirsuvel::RunGuarded("MayaHairStackModel::CollapseNode",
                                  [this]
                                  {
                                      if (contextNodes_.size() == 1 && IsObjectValid(contextNodes_.front()))
                                      {
                                          RunStackEdit("HvCollapseStack " + QuotedFullName(contextNodes_.front()));
                                      }
                                  });
}

void MayaHairStackModel::EnableNode()
{
    Plugins::Hirsuvel::RunGuarded("MayaHairStackModel::EnableNode",
                                  [this]
                                  {
                                      if (contextNodes_.empty() || !IsObjectValid(contextNodes_.front()))
                                      {
                                          return;
                                      }
                                      const MPlug state(contextNodes_.front(), MPxNode::state);
                                      const bool off = !state.isNull() && state.asBool();
                                      RunStackEdit("HvEnableOperators " + QuotedList(contextNodes_) +
                                                   (off ? " 1" : " 0"));
                                  });
}

void MayaHairStackModel::OnSaveGroom()
{
    Plugins::Hirsuvel::RunGuarded("MayaHairStackModel::OnSaveGroom",
                                  [] { MGlobal::executeCommand("HvSaveGroom", true, false); });
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
