// The one operator stack model of the Maya plug-in: the rows of the stack of the selected nodes, from the shape
// that shows the stack's end result down through its operators (with markers where the stack branches) to the
// base shape it grows from. It follows Maya's selection, undo and redo, keeps names and on/off icons current
// through node callbacks, and makes every edit of the scene through undoable MEL (its actions). The stack itself
// is walked by the plug-in's MEL procedures (HvGetStackShape, HvGetStackTops, ...).
#pragma once

#include "Plugins/Autodesk/Maya/ScopedCallback.h"
#include "Plugins/Hirsuvel/UI/HairStackModel.h"

#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MObjectHandle.h>
#include <maya/MString.h>

#include <QIcon>
#include <QModelIndex>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Plugins::Hirsuvel::HairStackItemState;
using Plugins::Hirsuvel::HairStackItemType;

/// One row of the stack model.
struct HairStackItem : Plugins::Hirsuvel::HairStackItemHeader
{
    /// The row's node (the first of a multi-object row); empty for a Branch row.
    MObjectHandle node;
    /// Every node of a multi-object row; empty otherwise.
    std::vector<MObjectHandle> objects;
    HairStackItemType type = HairStackItemType::Operator;
    /// The name is shown after 4 spaces per level.
    int indent = 0;
    ScopedCallback<void(MObject&)> nameCallback;
    ScopedCallback<void(MNodeMessage::AttributeMessage, MPlug&)> attributeCallback;
    /// The row stands for several nodes: its name is shown with " ...".
    bool multi = false;
};

class MayaHairStackModel : public Plugins::Hirsuvel::HairStackModel
{
    Q_OBJECT

public:
    /// The single model, made (and filled from the selection) by the first call.
    static std::shared_ptr<MayaHairStackModel> GetInstance();
    /// Whether GetInstance has made the model.
    static bool Exists();
    /// Forgets the process's model (the plug-in's unload); holders that share it keep it.
    static void ReleaseInstance();

    /// Registers the scene, selection, undo and redo callbacks and makes the actions. No Qt parent.
    MayaHairStackModel();
    ~MayaHairStackModel() override;

    /// Rebuilds the rows from the active selection unless the refresh is suppressed (counter above 0).
    void UpdateFromSelection();
    /// Rebuilds the rows from the stack of the given nodes (see the algorithm in the source).
    void UpdateFromObjects(std::vector<MObject> objects);
    /// Appends the rows of the node's stack.
    void AddStack(const MObject& node);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex&) const override { return QModelIndex(); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Renames the row's node (the edit role only): surrounding blanks removed, spaces made underscores, into the
    /// root namespace. A name that is no valid node name is refused with a shown error. False when nothing was
    /// renamed.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /// The row's bare name: "--- Branch ---" for a branch, empty when its node no longer exists.
    MString GetItemName(int row) const;
    QIcon GetItemIcon(int row) const;
    /// The first row whose node is the node, or -1.
    int FindRow(const MObject& node) const;
    /// Asks the views to select the rows of the nodes of Maya's active selection.
    void UpdateViewSelection();
    /// Every row's bare name and type, in row order.
    std::vector<std::pair<MString, HairStackItemType>> GetRowNamesAndTypes() const;
    /// Every row's nodes in row order (all of a multi-object row; an empty object for a branch). objectCount
    /// starts at 1 and becomes the node count of each multi-object row met.
    MObjectArray GetStackObjects(int& objectCount) const;
    const HairStackItem& GetItem(int row) const { return *items_[std::size_t(row)]; }

    /// While above 0, UpdateFromSelection does nothing.
    int GetUpdateSuppression() const { return updateSuppression_; }
    void SetUpdateSuppression(int count) { updateSuppression_ = count; }

    void SetItemState(const QModelIndex& index, HairStackItemState state) override;
    void HandleItemClicked(const QModelIndex& index, const std::vector<QModelIndex>& selected) override;
    void HandleItemDoubleClicked(const QModelIndex& index, const std::vector<QModelIndex>& selected) override;
    void DeleteItems(const std::vector<QModelIndex>& selected) override;
    void PopulateContextMenu(QMenu* menu, const QModelIndex& index, const std::vector<QModelIndex>& selected) override;
    void ReorderItems(int targetRow, const std::vector<int>& rows) override;

    /// Deletes the operators, top first, stopping at the first that cannot be deleted; then rebuilds the rows.
    void DeleteNodes(const std::vector<MObject>& nodes);
    /// Marks every row's node for redrawing and refreshes the views that need it.
    void RefreshViewport();
    /// Shows or hides the end result through row 0's state; nothing without rows or when it is so already.
    void SetShowEndResult(bool show);

    /// The nodes the last context menu was built for, and the clipboard.
    const std::vector<MObject>& GetContextNodes() const { return contextNodes_; }
    const std::vector<MObject>& GetClipboard() const { return clipboard_; }
    /// The action made with the text ("Delete" also while it reads "Delete All"), or null.
    QAction* GetAction(const char* text) const;

Q_SIGNALS:
    void UpdateSelection(std::vector<QModelIndex> indices);

public Q_SLOTS:
    void CopyNode();
    void PasteNode();
    void DeleteNode();
    void DeleteHistory();
    void CollapseNode();
    void EnableNode();
    void OnSaveGroom();

private:
    void RegisterCallbacks();
    void CreateActions();
    using Rows = std::vector<std::unique_ptr<HairStackItem>>;
    /// A row of the node (none for a branch marker), with its name and attribute callbacks on the node.
    std::unique_ptr<HairStackItem> MakeItem(const MObject& node, HairStackItemType type);
    void AppendEndResultRow(Rows& rows, const MString& shapeName);
    void AppendStackRows(Rows& rows, const MObject& node, const MObject& input);
    void MarkRowsFeedingInput(Rows& rows, const MObject& input);
    void AppendBaseRow(Rows& rows);
    void OnNameChanged(MObject& node);
    void OnAttributeChanged(MNodeMessage::AttributeMessage message, MPlug& plug);
    void SelectInMaya(const std::vector<QModelIndex>& selected);
    void SwitchBranch(int row);
    /// For the end-result row of a shape named after its transform: the names become the transform's.
    void RenameParentOfShape(int row, std::string& oldName, std::string& newName) const;
    void AddContextActions(QMenu* menu, bool endResultSelected, bool anyWithoutState, int selectedCount);

    Rows items_;
    int updateSuppression_ = 0;
    mutable std::map<std::string, QIcon> iconCache_;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* deleteHistoryAction_ = nullptr;
    QAction* collapseAction_ = nullptr;
    QAction* enableAction_ = nullptr;
    std::vector<MObject> contextNodes_;
    std::vector<MObject> clipboard_;
    ScopedCallback<void()> afterNewCallback_;
    ScopedCallback<void()> afterOpenCallback_;
    ScopedCallback<void()> activeListCallback_;
    ScopedCallback<void()> undoCallback_;
    ScopedCallback<void()> redoCallback_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
