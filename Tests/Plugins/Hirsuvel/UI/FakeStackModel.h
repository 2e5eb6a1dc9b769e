// A stack model for the widget tests: rows given by the test (a state, whether the name cell is editable), a
// name and a test icon per row, and a record of every call the dialog makes on the model's operations.
#pragma once

#include "Plugins/Hirsuvel/UI/HairStackModel.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace FakeStackModelSupport
{

using Zantiv::Plugins::Hirsuvel::HairStackItemHeader;
using Zantiv::Plugins::Hirsuvel::HairStackItemState;
using Zantiv::Plugins::Hirsuvel::HairStackModel;

struct FakeRow : HairStackItemHeader
{
    std::string name;
    bool editable = true;
    /// Whether the icon cell can be selected (the name cell always can).
    bool iconSelectable = false;
};

struct Call
{
    std::string operation;
    QModelIndex index;
    std::vector<int> rows;
};

class FakeStackModel : public HairStackModel
{
public:
    explicit FakeStackModel(std::vector<HairStackItemState> states)
    {
        for (std::size_t i = 0; i < states.size(); ++i)
        {
            rows_.push_back(std::make_unique<FakeRow>());
            rows_.back()->state = states[i];
            rows_.back()->name = "node" + std::to_string(i);
        }
        QPixmap red(16, 16);
        red.fill(Qt::red);
        nodeIcon = QIcon(red);
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (!hasIndex(row, column, parent))
        {
            return QModelIndex();
        }
        return createIndex(row, column, static_cast<HairStackItemHeader*>(rows_[std::size_t(row)].get()));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && index.column() == NameColumn && (role == Qt::DisplayRole || role == Qt::EditRole))
        {
            return QString::fromStdString(Row(index.row()).name);
        }
        if (index.isValid() && index.column() == IconColumn && role == Qt::DecorationRole)
        {
            return nodeIcon;
        }
        if (index.isValid() && index.column() == IconColumn && role == Qt::DisplayRole)
        {
            return QString("text the delegate must not draw");
        }
        return HairStackModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
        {
            return Qt::NoItemFlags;
        }
        if (index.column() == IconColumn && Row(index.row()).iconSelectable)
        {
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        }
        if (index.column() != NameColumn)
        {
            return Qt::ItemIsEnabled;
        }
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        return Row(index.row()).editable ? flags | Qt::ItemIsEditable : flags;
    }

    void SetItemState(const QModelIndex& index, HairStackItemState state) override
    {
        calls.push_back({"SetItemState", index, {int(state)}});
        HairStackModel::SetItemState(index, state);
    }
    void HandleItemClicked(const QModelIndex& index, const std::vector<QModelIndex>& selected) override
    {
        calls.push_back({"HandleItemClicked", index, Rows(selected)});
        HairStackModel::HandleItemClicked(index, selected);
    }
    void HandleItemDoubleClicked(const QModelIndex& index, const std::vector<QModelIndex>& selected) override
    {
        calls.push_back({"HandleItemDoubleClicked", index, Rows(selected)});
    }
    void DeleteItems(const std::vector<QModelIndex>& selected) override
    {
        calls.push_back({"DeleteItems", QModelIndex(), Rows(selected)});
    }
    void PopulateContextMenu(QMenu* menu, const QModelIndex& index, const std::vector<QModelIndex>& selected) override
    {
        calls.push_back({"PopulateContextMenu", index, Rows(selected)});
        for (QAction* action : menuActions)
        {
            menu->addAction(action);
        }
    }
    void ReorderItems(int targetRow, const std::vector<int>& rows) override
    {
        calls.push_back({"ReorderItems", QModelIndex(), rows});
        reorderTarget = targetRow;
    }
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        std::vector<int> rows;
        for (const QModelIndex& index : indexes)
        {
            rows.push_back(index.row());
        }
        draggedRows.push_back(rows);
        return HairStackModel::mimeData(indexes);
    }

    FakeRow& Row(int row) const { return *rows_[std::size_t(row)]; }
    /// The calls of one operation, in order.
    std::vector<Call> CallsOf(const std::string& operation) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
        {
            if (call.operation == operation)
            {
                found.push_back(call);
            }
        }
        return found;
    }

    static std::vector<int> Rows(const std::vector<QModelIndex>& indices)
    {
        std::vector<int> rows;
        for (const QModelIndex& index : indices)
        {
            EXPECT_EQ(index.column(), NameColumn);
            rows.push_back(index.row());
        }
        return rows;
    }

    std::vector<Call> calls;
    std::vector<QAction*> menuActions;
    mutable std::vector<std::vector<int>> draggedRows;
    int reorderTarget = -1;
    QIcon nodeIcon;

private:
    std::vector<std::unique_ptr<FakeRow>> rows_;
};

} // namespace FakeStackModelSupport
