// The operator stack view: a three-column table over a HairStackModel that turns clicks, double clicks, the
// context menu, the Delete key, renaming in place and drag-and-drop into calls on the model. It knows no host:
// every effect comes from the model. The context menu runs through a replaceable menu runner (modal by default),
// so that tests answer it.
#pragma once

#include "Plugins/Hirsuvel/UI/HairStackModel.h"

#include <QModelIndex>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QTableView;

namespace Ui
{
class HairStackDialog;
}

namespace Zantiv::Plugins::Hirsuvel
{

class IconOnlyItemDelegate;

class HairStackDialog : public QWidget
{
    Q_OBJECT

public:
    /// Shows the menu at a point in screen coordinates; the action chosen fires its own slot.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPosition)>;

    /// A missing model is reported through the assertion manager ("model_"); the dialog then does nothing.
    HairStackDialog(std::shared_ptr<HairStackModel> model, QWidget* parent);
    ~HairStackDialog() override;

    /// The selected rows, one index per row in the name column, in row order; empty without a selection model.
    std::vector<QModelIndex> GetSelectedIndices() const;

    const std::shared_ptr<HairStackModel>& GetModel() const { return model_; }
    QTableView* GetTableView() const;
    QAction* GetRenameAction() const { return renameAction_; }

    /// Replaces the process's menu runner (an empty one restores the modal default); returns the one it replaced.
    static MenuRunner SetMenuRunner(MenuRunner runner);

public Q_SLOTS:
    void OnItemClicked(const QModelIndex& index);
    void OnItemDoubleClicked(const QModelIndex& index);
    /// A context menu at a point of the table's viewport: nothing over empty space.
    void OnContextMenu(const QPoint& position);
    /// Adds the rows of the indices to the selection (the existing selection stays).
    void OnUpdateSelection(std::vector<QModelIndex> indices);
    /// Opens the editor on the first row of the last context menu's selection.
    void RenameNode();

protected:
    /// The Delete key deletes the selected rows through the model.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUpTable();
    void ShowContextMenu(const QPoint& position);

    Ui::HairStackDialog* form_;
    std::shared_ptr<HairStackModel> model_;
    IconOnlyItemDelegate* delegate_;
    std::vector<QModelIndex> contextSelection_;
    QAction* renameAction_;
};

} // namespace Zantiv::Plugins::Hirsuvel
