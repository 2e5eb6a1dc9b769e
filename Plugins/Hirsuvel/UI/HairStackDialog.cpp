#include "Plugins/Hirsuvel/UI/HairStackDialog.h"

#include "Plugins/Hirsuvel/UI/IconOnlyItemDelegate.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"
#include "Plugins/Hirsuvel/UI/TableViewEventFilter.h"
#include "ui_HairStackDialog.h"

#include "NativeTools/Assert.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

constexpr int IconColumnWidth = 30;

HairStackDialog::MenuRunner& ProcessMenuRunner()
{
    static HairStackDialog::MenuRunner runner;
    return runner;
}

void RunMenu(QMenu& menu, const QPoint& globalPosition)
{
    const HairStackDialog::MenuRunner& runner = ProcessMenuRunner();
    if (runner)
    {
        runner(menu, globalPosition);
    }
    else
    {
        menu.exec(globalPosition);
    }
}

} // namespace

HairStackDialog::HairStackDialog(std::shared_ptr<HairStackModel> model, QWidget* parent)
    : QWidget(parent)
    , form_(new Ui::HairStackDialog())
    , model_(std::move(model))
    , delegate_(new IconOnlyItemDelegate())
    , renameAction_(nullptr)
{
    form_->setupUi(this);
    ZANTIV_CHECK(model_);
    SetUpTable();
    renameAction_ = new QAction(tr("Rename"), this);
    connect(renameAction_, SIGNAL(triggered()), this, SLOT(RenameNode()));
}

HairStackDialog::~HairStackDialog()
{
    contextSelection_.clear();
    delete delegate_;
    model_.reset();
    delete form_;
}

void HairStackDialog::SetUpTable()
{
    QTableView* table = form_->stackView;
    connect(table, SIGNAL(clicked(QModelIndex)), this, SLOT(OnItemClicked(QModelIndex)));
    connect(table, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(OnItemDoubleClicked(QModelIndex)));
    table->setModel(model_.get());
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setDropIndicatorShown(true);
    table->installEventFilter(&TableViewEventFilter::Instance());
    table->setDragEnabled(true);
    table->setDragDropMode(QAbstractItemView::InternalMove);
    table->setDragDropOverwriteMode(false);
    // The style's smallest section may be wider than an icon column (it follows the font).
    table->horizontalHeader()->setMinimumSectionSize(
        std::min(table->horizontalHeader()->minimumSectionSize(), IconColumnWidth));
    table->setColumnWidth(HairStackModel::IconColumn, IconColumnWidth);
    table->setColumnWidth(HairStackModel::StateColumn, IconColumnWidth);
    table->setItemDelegateForColumn(HairStackModel::IconColumn, delegate_);
    table->setItemDelegateForColumn(HairStackModel::StateColumn, delegate_);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(OnContextMenu(QPoint)));
}

QTableView* HairStackDialog::GetTableView() const
{
    return form_->stackView;
}

HairStackDialog::MenuRunner HairStackDialog::SetMenuRunner(MenuRunner runner)
{
    MenuRunner previous = std::move(ProcessMenuRunner());
    ProcessMenuRunner() = std::move(runner);
    return previous;
}

std::vector<QModelIndex> HairStackDialog::GetSelectedIndices() const
{
    std::vector<QModelIndex> selected;
    const QItemSelectionModel* selection = form_->stackView->selectionModel();
    if (selection == nullptr || !model_)
    {
        return selected;
    }
    const QModelIndex root = form_->stackView->rootIndex();
    const int rows = model_->rowCount(root);
    for (int row = 0; row < rows; ++row)
    {
        const QModelIndex index = model_->index(row, HairStackModel::NameColumn, root);
        if (selection->isSelected(index))
        {
            selected.push_back(index);
        }
    }
    return selected;
}

void HairStackDialog::OnItemClicked(const QModelIndex& index)
{
    RunGuarded("HairStackDialog::OnItemClicked",
               [&]
               {
                   if (model_)
                   {
                       model_->HandleItemClicked(index, GetSelectedIndices());
                   }
               });
}

void HairStackDialog::OnItemDoubleClicked(const QModelIndex& index)
{
    RunGuarded("HairStackDialog::OnItemDoubleClicked",
               [&]
               {
                   if (model_)
                   {
                       model_->HandleItemDoubleClicked(index, GetSelectedIndices());
                   }
               });
}

void HairStackDialog::OnContextMenu(const QPoint& position)
{
    RunGuarded("HairStackDialog::OnContextMenu", [&] { ShowContextMenu(position); });
}

void HairStackDialog::ShowContextMenu(const QPoint& position)
{
    QTableView* table = form_->stackView;
    const QModelIndex index = table->indexAt(position);
    if (!index.isValid() || !model_)
    {
        return;
    }
    contextSelection_ = GetSelectedIndices();
    QMenu menu(this);
    if (contextSelection_.size() == 1 && (model_->flags(contextSelection_.front()) & Qt::ItemIsEditable))
    {
        menu.addAction(renameAction_);
    }
    model_->PopulateContextMenu(&menu, index, contextSelection_);
    if (!menu.actions().isEmpty())
    {
        RunMenu(menu, table->viewport()->mapToGlobal(position));
    }
}

void HairStackDialog::OnUpdateSelection(std::vector<QModelIndex> indices)
{
    RunGuarded("HairStackDialog::OnUpdateSelection",
               [&]
               {
                   QItemSelectionModel* selection = form_->stackView->selectionModel();
                   if (selection == nullptr || !model_)
                   {
                       return;
                   }
                   const int lastColumn = model_->columnCount(QModelIndex()) - 1;
                   for (const QModelIndex& index : indices)
                   {
                       const QModelIndex last = model_->index(index.row(), lastColumn, index.parent());
                       selection->select(QItemSelection(index, last), QItemSelectionModel::Select);
                   }
               });
}

void HairStackDialog::RenameNode()
{
    RunGuarded("HairStackDialog::RenameNode",
               [&]
               {
                   if (!contextSelection_.empty())
                   {
                       form_->stackView->edit(contextSelection_.front());
                   }
               });
}

void HairStackDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Delete)
    {
        QWidget::keyPressEvent(event);
        return;
    }
    RunGuarded("HairStackDialog::keyPressEvent",
               [&]
               {
                   if (model_)
                   {
                       model_->DeleteItems(GetSelectedIndices());
                   }
               });
}

} // namespace Zantiv::Plugins::Hirsuvel
