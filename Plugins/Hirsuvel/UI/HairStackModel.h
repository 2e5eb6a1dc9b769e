// The host-independent table model behind the operator stack view: three columns (the node's icon, its on/off
// state, its name), the state icons, the drag-and-drop format of reordering, and the operations through which the
// stack dialog hands the user's actions to a host's model. It holds no rows: a host model supplies them, each model
// index carrying a pointer to the row's record (which starts with a HairStackItemHeader).
#pragma once

#include "Plugins/Hirsuvel/UI/HairStackItemState.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <vector>

class QMenu;
class QMimeData;

namespace Zantiv::Plugins::Hirsuvel
{

class HairStackModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    /// The drag-and-drop format: the dragged rows' numbers as big-endian 32-bit integers.
    static constexpr const char* RowListMimeType = "application/x-qabstractitemmodeldatalist";
    /// The columns.
    static constexpr int IconColumn = 0;
    static constexpr int StateColumn = 1;
    static constexpr int NameColumn = 2;

    /// Has no Qt parent. The state icons come from the icon bundle when first shown (a missing icon is an empty
    /// one); pictures need a GUI application, so until one runs they are empty and a model can be made without.
    HairStackModel();
    ~HairStackModel() override;

    /// The on/off icon of a valid index in the state column whose row has a state (row 0 shows the end-result
    /// icons); an empty value for everything else.
    QVariant data(const QModelIndex& index, int role) const override;
    /// The move action only.
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    /// Null for no indexes; otherwise the row number of every index, in the order given.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    /// Accepts rows moved onto an item (row -1, a valid parent) in the row-list format: calls ReorderItems with
    /// the parent's row and the dropped rows sorted (duplicates kept) and returns true. Anything else is refused
    /// with false and changes nothing.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    /// Stores a new state in the row of a valid index and announces the change of that cell; nothing when the
    /// state is the same.
    virtual void SetItemState(const QModelIndex& index, HairStackItemState state);
    /// A click: on the state column of a row with a state, switches it (through SetItemState).
    virtual void HandleItemClicked(const QModelIndex& index, const std::vector<QModelIndex>& selected);
    virtual void HandleItemDoubleClicked(const QModelIndex& index, const std::vector<QModelIndex>& selected);
    /// The Delete key over the selected rows.
    virtual void DeleteItems(const std::vector<QModelIndex>& selected);
    /// Adds the model's actions to a context menu opened over index.
    virtual void PopulateContextMenu(QMenu* menu, const QModelIndex& index, const std::vector<QModelIndex>& selected);
    /// Moves the rows (ascending) to the target row.
    virtual void ReorderItems(int targetRow, const std::vector<int>& rows);

protected:
    /// The row record a valid index of this model carries; null for an invalid index.
    static HairStackItemHeader* ItemOf(const QModelIndex& index);

private:
    /// The state icon of a row, loaded with the others the first time one is asked for under a GUI application.
    QIcon StateIcon(bool endResult, bool on) const;

    mutable bool iconsLoaded_ = false;
    mutable QIcon operatorOn_;
    mutable QIcon operatorOff_;
    mutable QIcon showEndResultOff_;
    mutable QIcon showEndResultOn_;
};

} // namespace Zantiv::Plugins::Hirsuvel
