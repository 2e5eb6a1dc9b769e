// The host-independent stack model: the state icons by row and state, the drag-and-drop row format and which drops
// it accepts, and the click that switches a row's state.
#include "Tests/Plugins/Hirsuvel/UI/FakeStackModel.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"

#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace HairStackModelTests
{

using namespace FakeStackModelSupport;
using State = HairStackItemState;

class StackModel : public ::testing::Test
{
protected:
    void SetUp() override { UITestSupport::WidgetApplication(); }

    static qint64 IconKey(const HairStackModel& model, int row, int column = HairStackModel::StateColumn)
    {
        const QVariant value = model.data(model.index(row, column, QModelIndex()), Qt::DecorationRole);
        return value.canConvert<QIcon>() ? qvariant_cast<QIcon>(value).cacheKey() : -1;
    }

    static QByteArray Payload(const std::vector<qint32>& rows)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        for (qint32 row : rows)
        {
            stream << row;
        }
        return bytes;
    }
};

TEST_F(StackModel, RowZeroShowsTheEndResultIconsAndOtherRowsTheOperatorIcons)
{
    FakeStackModel model({State::On, State::On, State::Off, State::None, State::On, State::Off});
    model.Row(0).state = State::On;
    const qint64 endResultOn = IconKey(model, 0);
    model.Row(0).state = State::Off;
    const qint64 endResultOff = IconKey(model, 0);
    const qint64 operatorOn = IconKey(model, 1);
    const qint64 operatorOff = IconKey(model, 2);

    for (qint64 key : {endResultOn, endResultOff, operatorOn, operatorOff})
    {
        EXPECT_NE(key, -1);
    }
    EXPECT_NE(endResultOn, endResultOff);
    EXPECT_NE(endResultOn, operatorOn);
    EXPECT_NE(endResultOff, operatorOff);
    EXPECT_NE(operatorOn, operatorOff);
    EXPECT_EQ(IconKey(model, 4), operatorOn);
    EXPECT_EQ(IconKey(model, 5), operatorOff);
    EXPECT_EQ(IconKey(model, 3), -1) << "a row without state shows no icon";
    model.Row(0).state = State::None;
    EXPECT_EQ(IconKey(model, 0), -1);

    // Only the state column's decoration.
    const QModelIndex state = model.index(1, HairStackModel::StateColumn, QModelIndex());
    EXPECT_FALSE(model.HairStackModel::data(state, Qt::DisplayRole).isValid());
    EXPECT_FALSE(
        model.HairStackModel::data(model.index(1, HairStackModel::NameColumn, QModelIndex()), Qt::DecorationRole)
            .isValid());
    EXPECT_FALSE(model.HairStackModel::data(QModelIndex(), Qt::DecorationRole).isValid());
}

TEST_F(StackModel, DragDataIsTheRowNumbersAsBigEndianIntegers)
{
    FakeStackModel model(std::vector<State>(6, State::On));
    EXPECT_EQ(model.supportedDropActions(), Qt::MoveAction);
    EXPECT_EQ(model.mimeTypes(), QStringList{"application/x-qabstractitemmodeldatalist"});
    EXPECT_EQ(model.HairStackModel::mimeData(QModelIndexList()), nullptr);

    const QModelIndexList indexes{model.index(4, 2, QModelIndex()), model.index(1, 0, QModelIndex()),
                                  model.index(4, 1, QModelIndex())};
    std::unique_ptr<QMimeData> data(model.HairStackModel::mimeData(indexes));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{"application/x-qabstractitemmodeldatalist"});
    const QByteArray expected("\0\0\0\4\0\0\0\1\0\0\0\4", 12);
    EXPECT_EQ(data->data("application/x-qabstractitemmodeldatalist"), expected);
}

struct DropCase
{
    const char* what;
    bool withData;
    const char* format;
    Qt::DropAction action;
    int row;
    bool onItem;
};

TEST_F(StackModel, RefusesEveryDropButRowsMovedOntoAnItem)
{
    const DropCase cases[] = {
        {"no mime data", false, "application/x-qabstractitemmodeldatalist", Qt::MoveAction, -1, true},
        {"between two rows", true, "application/x-qabstractitemmodeldatalist", Qt::MoveAction, 2, true},
        {"below the last row", true, "application/x-qabstractitemmodeldatalist", Qt::MoveAction, -1, false},
        {"a copy", true, "application/x-qabstractitemmodeldatalist", Qt::CopyAction, -1, true},
        {"a link", true, "application/x-qabstractitemmodeldatalist", Qt::LinkAction, -1, true},
        {"another format", true, "text/plain", Qt::MoveAction, -1, true},
    };
    for (const DropCase& drop : cases)
    {
        FakeStackModel model(std::vector<State>(6, State::On));
        QMimeData data;
        data.setData(drop.format, Payload({2, 3}));
        const QModelIndex parent = drop.onItem ? model.index(1, 2, QModelIndex()) : QModelIndex();
        EXPECT_FALSE(model.dropMimeData(drop.withData ? &data : nullptr, drop.action, drop.row, -1, parent))
            << drop.what;
        EXPECT_TRUE(model.CallsOf("ReorderItems").empty()) << drop.what;
    }
}

TEST_F(StackModel, RowsDroppedOntoARowAreReorderedThereSorted)
{
    struct Case
    {
        std::vector<qint32> dragged;
        QByteArray extra;
        std::vector<int> reordered;
    };
    const Case cases[] = {
        {{5, 2, 3}, {}, {2, 3, 5}},
        {{4, 1, 4}, {}, {1, 4, 4}},
        {{}, {}, {}},
        {{3}, QByteArray("\0\1", 2), {3}},
    };
    for (const Case& drop : cases)
    {
        FakeStackModel model(std::vector<State>(6, State::On));
        QMimeData data;
        data.setData("application/x-qabstractitemmodeldatalist", Payload(drop.dragged) + drop.extra);
        EXPECT_TRUE(model.dropMimeData(&data, Qt::MoveAction, -1, -1, model.index(1, 2, QModelIndex())));
        const std::vector<Call> reorders = model.CallsOf("ReorderItems");
        ASSERT_EQ(reorders.size(), 1u);
        EXPECT_EQ(model.reorderTarget, 1);
        EXPECT_EQ(reorders[0].rows, drop.reordered);
    }
}

TEST_F(StackModel, AClickOnTheStateColumnSwitchesTheStateThroughSetItemState)
{
    FakeStackModel model({State::On, State::Off, State::None, State::On});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.HandleItemClicked(model.index(1, HairStackModel::StateColumn, QModelIndex()), {});
    EXPECT_EQ(model.Row(1).state, State::On);
    model.HandleItemClicked(model.index(3, HairStackModel::StateColumn, QModelIndex()), {});
    EXPECT_EQ(model.Row(3).state, State::Off);
    const std::vector<Call> sets = model.CallsOf("SetItemState");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].index.row(), 1);
    EXPECT_EQ(sets[0].rows, std::vector<int>{int(State::On)});
    EXPECT_EQ(sets[1].rows, std::vector<int>{int(State::Off)});
    ASSERT_EQ(changed.count(), 2);
    const QModelIndex cell = model.index(1, HairStackModel::StateColumn, QModelIndex());
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), cell);
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), cell);
    EXPECT_TRUE(changed[0][2].value<QVector<int>>().isEmpty());

    // No state, another column or no index: nothing.
    model.calls.clear();
    model.HandleItemClicked(model.index(2, HairStackModel::StateColumn, QModelIndex()), {});
    model.HandleItemClicked(model.index(1, HairStackModel::NameColumn, QModelIndex()), {});
    model.HandleItemClicked(model.index(1, HairStackModel::IconColumn, QModelIndex()), {});
    model.HandleItemClicked(QModelIndex(), {});
    EXPECT_TRUE(model.CallsOf("SetItemState").empty());
    EXPECT_EQ(model.Row(2).state, State::None);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(StackModel, SettingTheCurrentStateAnnouncesNothing)
{
    FakeStackModel model({State::On, State::Off});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetItemState(model.index(1, 1, QModelIndex()), State::Off);
    model.SetItemState(QModelIndex(), State::On);
    EXPECT_EQ(changed.count(), 0);
    model.SetItemState(model.index(1, 1, QModelIndex()), State::None);
    EXPECT_EQ(model.Row(1).state, State::None);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace HairStackModelTests
