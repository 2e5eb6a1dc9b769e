// The operator stack view over a test model: its form, clicks, double clicks and the Delete key handed to the
// model with the selected rows, the context menu and renaming, selection requests, dragging rows, the drag filter,
// the icon columns' drawing and a picture of the view.
#include "Plugins/Hirsuvel/UI/HairStackDialog.h"
#include "Plugins/Hirsuvel/UI/IconOnlyItemDelegate.h"
#include "Plugins/Hirsuvel/UI/TableViewEventFilter.h"
#include "Tests/Plugins/Hirsuvel/UI/FakeStackModel.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace HairStackDialogTests
{

using namespace FakeStackModelSupport;
using Zantiv::Plugins::Hirsuvel::HairStackDialog;
using Zantiv::Plugins::Hirsuvel::IconOnlyItemDelegate;
using Zantiv::Plugins::Hirsuvel::TableViewEventFilter;
using State = HairStackItemState;

class StackDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UITestSupport::WidgetApplication();
        model = std::make_shared<FakeStackModel>(
            std::vector<State>{State::On, State::On, State::Off, State::None, State::On, State::On});
        dialog = std::make_unique<HairStackDialog>(model, nullptr);
        dialog->show();
        QApplication::processEvents();
        previousRunner = HairStackDialog::SetMenuRunner(
            [this](QMenu& menu, const QPoint& position)
            {
                shownMenus.push_back(Texts(menu));
                menuPositions.push_back(position);
                if (choose != nullptr)
                {
                    choose->trigger();
                }
            });
    }
    void TearDown() override
    {
        HairStackDialog::SetMenuRunner(std::move(previousRunner));
        dialog.reset();
    }

    QTableView* Table() const { return dialog->GetTableView(); }
    QPoint CellCentre(int row, int column) const
    {
        return Table()->visualRect(model->index(row, column, QModelIndex())).center();
    }
    void Select(const std::vector<int>& rows) const
    {
        Table()->selectionModel()->clear();
        for (int row : rows)
        {
            Table()->selectionModel()->select(model->index(row, HairStackModel::NameColumn, QModelIndex()),
                                              QItemSelectionModel::Select);
        }
    }
    void RightClick(const QPoint& position) const
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, Table()->viewport()->mapToGlobal(position));
        QApplication::sendEvent(Table()->viewport(), &event);
    }
    /// The row of the name cell whose editor is open, or -1.
    int OpenEditorRow() const
    {
        for (const QLineEdit* editor : Table()->viewport()->findChildren<QLineEdit*>())
        {
            if (editor->isVisible())
            {
                return Table()->indexAt(editor->geometry().center()).row();
            }
        }
        return -1;
    }
    static std::vector<std::string> Texts(const QMenu& menu)
    {
        std::vector<std::string> texts;
        for (const QAction* action : menu.actions())
        {
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
        return texts;
    }

    std::shared_ptr<FakeStackModel> model;
    std::unique_ptr<HairStackDialog> dialog;
    HairStackDialog::MenuRunner previousRunner;
    std::vector<std::vector<std::string>> shownMenus;
    std::vector<QPoint> menuPositions;
    QAction* choose = nullptr;
};

TEST_F(StackDialog, IsATableOfThreeColumnsWithFixedIconColumnsAndInternalMoves)
{
    EXPECT_EQ(dialog->objectName(), "HairStackDialog");
    EXPECT_EQ(dialog->windowTitle(), "Hirsuvel Operators Stack");
    QTableView* table = dialog->findChild<QTableView*>("stackView");
    ASSERT_EQ(table, Table());
    ASSERT_NE(dialog->findChild<QVBoxLayout*>("verticalLayout"), nullptr);
    EXPECT_EQ(table->model(), model.get());
    EXPECT_EQ(table->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(table->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                         QAbstractItemView::EditKeyPressed);
    EXPECT_FALSE(table->showGrid());
    EXPECT_FALSE(table->wordWrap());
    EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
    EXPECT_FALSE(table->horizontalHeader()->sectionsClickable());
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_FALSE(table->verticalHeader()->isVisible());
    EXPECT_EQ(table->columnWidth(0), 30);
    EXPECT_EQ(table->columnWidth(1), 30);
    EXPECT_NE(qobject_cast<IconOnlyItemDelegate*>(table->itemDelegateForColumn(0)), nullptr);
    EXPECT_EQ(table->itemDelegateForColumn(1), table->itemDelegateForColumn(0));
    EXPECT_EQ(table->itemDelegateForColumn(2), nullptr);
    EXPECT_TRUE(table->showDropIndicator());
    EXPECT_TRUE(table->dragEnabled());
    EXPECT_EQ(table->dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_FALSE(table->dragDropOverwriteMode());
    EXPECT_EQ(table->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(StackDialog, ClicksAndDoubleClicksReachTheModelWithTheSelectedRows)
{
    Select({4, 1});
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(2, 1));
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(5, 2));
    const std::vector<Call> clicks = model->CallsOf("HandleItemClicked");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].index, model->index(2, 1, QModelIndex()));
    EXPECT_EQ(clicks[0].rows, (std::vector<int>{1, 4}));
    EXPECT_EQ(model->Row(2).state, State::On) << "the base model's click switched the state";
    EXPECT_EQ(clicks[1].index, model->index(5, 2, QModelIndex()));
    EXPECT_EQ(clicks[1].rows, std::vector<int>{5});

    // A double click as a mouse gives it: a click, then the second press as a double click.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 0));
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 0));
    const std::vector<Call> doubles = model->CallsOf("HandleItemDoubleClicked");
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].index, model->index(3, 0, QModelIndex()));
}

TEST_F(StackDialog, SelectedIndicesAreTheRowsWhoseNameCellIsSelected)
{
    EXPECT_TRUE(dialog->GetSelectedIndices().empty());
    Select({5, 0, 3});
    Table()->selectionModel()->select(model->index(2, 0, QModelIndex()), QItemSelectionModel::Select);
    const std::vector<QModelIndex> selected = dialog->GetSelectedIndices();
    EXPECT_EQ(FakeStackModel::Rows(selected), (std::vector<int>{0, 3, 5}));
}

TEST_F(StackDialog, TheDeleteKeyDeletesTheSelectedRows)
{
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Delete);
    Select({2, 4});
    QTest::keyClick(Table(), Qt::Key_Delete);
    QTest::keyClick(Table(), Qt::Key_A);
    const std::vector<Call> deletes = model->CallsOf("DeleteItems");
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_TRUE(deletes[0].rows.empty());
    EXPECT_EQ(deletes[1].rows, (std::vector<int>{2, 4}));
}

TEST_F(StackDialog, TheContextMenuOffersRenameForOneEditableRowBeforeTheModelsEntries)
{
    QAction copy("Copy");
    QAction paste("Paste");
    model->menuActions = {&copy, &paste};
    model->Row(3).editable = false;
    struct Case
    {
        std::vector<int> selected;
        std::vector<std::string> menu;
    };
    const Case cases[] = {
        {{1}, {"Rename", "Copy", "Paste"}},
        {{1, 2}, {"Copy", "Paste"}},
        {{3}, {"Copy", "Paste"}},
        {{}, {"Copy", "Paste"}},
    };
    for (const Case& menu : cases)
    {
        shownMenus.clear();
        model->calls.clear();
        Select(menu.selected);
        RightClick(CellCentre(2, 2));
        ASSERT_EQ(shownMenus.size(), 1u);
        EXPECT_EQ(shownMenus[0], menu.menu);
        const std::vector<Call> populated = model->CallsOf("PopulateContextMenu");
        ASSERT_EQ(populated.size(), 1u);
        EXPECT_EQ(populated[0].index, model->index(2, 2, QModelIndex()));
        EXPECT_EQ(populated[0].rows, menu.selected);
    }
    EXPECT_EQ(menuPositions.back(), Table()->viewport()->mapToGlobal(CellCentre(2, 2)));
}

TEST_F(StackDialog, NoMenuOverEmptySpaceNorOneWithoutEntries)
{
    Select({1});
    RightClick(CellCentre(1, 2));
    ASSERT_EQ(shownMenus.size(), 1u);

    // A menu left empty (no editable single row, a model adding nothing) is not shown.
    Select({1, 2});
    RightClick(CellCentre(1, 2));
    EXPECT_EQ(shownMenus.size(), 1u);
    EXPECT_EQ(model->CallsOf("PopulateContextMenu").size(), 2u);

    // Below the rows: nothing, and the last menu's selection stays the one Rename works on.
    Select({4});
    RightClick(QPoint(10, Table()->viewport()->height() - 2));
    EXPECT_EQ(shownMenus.size(), 1u);
    EXPECT_EQ(model->CallsOf("PopulateContextMenu").size(), 2u);
    dialog->RenameNode();
    EXPECT_EQ(OpenEditorRow(), 1);
}

TEST_F(StackDialog, ChoosingRenameOpensTheEditorOnTheSelectedRow)
{
    Select({4});
    choose = dialog->GetRenameAction();
    RightClick(CellCentre(2, 2));
    ASSERT_EQ(shownMenus.size(), 1u);
    EXPECT_EQ(OpenEditorRow(), 4);
}

TEST_F(StackDialog, RequestedRowsAreAddedToTheSelection)
{
    Select({1});
    dialog->OnUpdateSelection({model->index(0, 0, QModelIndex()), model->index(2, 0, QModelIndex())});
    EXPECT_EQ(FakeStackModel::Rows(dialog->GetSelectedIndices()), (std::vector<int>{0, 1, 2}));
    const QItemSelectionModel* selection = Table()->selectionModel();
    EXPECT_FALSE(selection->isSelected(model->index(2, 0, QModelIndex()))) << "only selectable cells";
    dialog->OnUpdateSelection({});
    EXPECT_EQ(dialog->GetSelectedIndices().size(), 3u);
}

TEST_F(StackDialog, DraggingSelectedRowsHandsTheirRowsToTheModel)
{
    Select({1, 4});
    const QPoint start = CellCentre(4, 2);
    QTest::mousePress(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    const QPoint end = start + QPoint(0, 3 * QApplication::startDragDistance());
    // The first move makes the view a drag source, the next one starts the drag.
    for (const QPoint& position : {start + QPoint(0, 1), end})
    {
        QMouseEvent move(QEvent::MouseMove, position, Table()->viewport()->mapToGlobal(position), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Table()->viewport(), &move);
    }
    QTest::mouseRelease(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, end);
    ASSERT_EQ(model->draggedRows.size(), 1u);
    std::vector<int> dragged = model->draggedRows[0];
    std::sort(dragged.begin(), dragged.end());
    EXPECT_EQ(dragged, (std::vector<int>{1, 4}));
}

TEST_F(StackDialog, DragsEnteringTheTableItselfAreSwallowed)
{
    QMimeData data;
    data.setData("application/x-qabstractitemmodeldatalist", QByteArray("\0\0\0\1", 4));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(Table(), &enter));
    QEvent other(QEvent::Enter);
    EXPECT_FALSE(TableViewEventFilter::Instance().eventFilter(Table(), &other));
    EXPECT_TRUE(TableViewEventFilter::Instance().eventFilter(Table(), &enter));
}

TEST_F(StackDialog, IconColumnsDrawTheIconCentredOverTheHighlightAndNoText)
{
    model->Row(1).iconSelectable = true;
    Select({});
    Table()->selectionModel()->select(model->index(1, 0, QModelIndex()), QItemSelectionModel::Select);
    const QImage image = UITestSupport::SaveGrab(*dialog, "stack_dialog");
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(UITestSupport::HasSeveralColours(image));

    const QImage viewport = Table()->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal scale = viewport.devicePixelRatio();
    for (int row : {1, 2})
    {
        const QRect cell = Table()->visualRect(model->index(row, 0, QModelIndex()));
        const QPoint centre = cell.center() * scale;
        EXPECT_EQ(QColor(viewport.pixel(centre)), QColor(Qt::red)) << "row " << row;
        const QColor corner(viewport.pixel(cell.topLeft() * scale + QPoint(1, 1)));
        const QPalette& palette = Table()->palette();
        const bool highlighted = corner == palette.color(QPalette::Active, QPalette::Highlight) ||
                                 corner == palette.color(QPalette::Inactive, QPalette::Highlight);
        EXPECT_EQ(highlighted, row == 1) << "row " << row;
    }
}

TEST_F(StackDialog, WithoutAModelItReportsItAndDoesNothing)
{
    Zantiv::Testing::CheckRecorder checks;
    HairStackDialog empty(nullptr, nullptr);
    EXPECT_EQ(checks.LastCondition(), "model_");
    empty.OnItemClicked(QModelIndex());
    empty.OnContextMenu(QPoint(1, 1));
    empty.OnUpdateSelection({QModelIndex()});
    QTest::keyClick(&empty, Qt::Key_Delete);
    EXPECT_TRUE(empty.GetSelectedIndices().empty());
}

} // namespace HairStackDialogTests
