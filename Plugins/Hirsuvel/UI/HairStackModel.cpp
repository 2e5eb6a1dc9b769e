#include "Plugins/Hirsuvel/UI/HairStackModel.h"

#include "Plugins/Hirsuvel/UI/UIResources.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

QIcon BundleIcon(const char* fileName)
{
    InitializeUIResources();
    return QIcon(QString(":icons/") + QString::fromLatin1(fileName));
}

} // namespace

HairStackModel::HairStackModel() = default;

HairStackModel::~HairStackModel() = default;

HairStackItemHeader* HairStackModel::ItemOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<HairStackItemHeader*>(index.internalPointer()) : nullptr;
}

QVariant HairStackModel::data(const QModelIndex& index, int role) const
{
    const HairStackItemHeader* item = ItemOf(index);
    if (item == nullptr || index.column() != StateColumn || role != Qt::DecorationRole)
    {
        return QVariant();
    }
    if (item->state != HairStackItemState::On && item->state != HairStackItemState::Off)
    {
        return QVariant();
    }
    return StateIcon(index.row() == 0, item->state == HairStackItemState::On);
}

QIcon HairStackModel::StateIcon(bool endResult, bool on) const
{
    // A picture made without a GUI application aborts the process (a batch host has none).
    if (!iconsLoaded_ && QGuiApplication::instance() != nullptr)
    {
        operatorOn_ = BundleIcon("Operator_On.png");
        operatorOff_ = BundleIcon("Operator_Off.png");
        showEndResultOff_ = BundleIcon("ShowEndResultOff.png");
        showEndResultOn_ = BundleIcon("ShowEndResultOn.png");
        iconsLoaded_ = true;
    }
    if (endResult)
    {
        return on ? showEndResultOn_ : showEndResultOff_;
    }
    return on ? operatorOn_ : operatorOff_;
}

Qt::DropActions HairStackModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList HairStackModel::mimeTypes() const
{
    return QStringList{QString::fromLatin1(RowListMimeType)};
}

QMimeData* HairStackModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
    {
        return nullptr;
    }
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    for (const QModelIndex& index : indexes)
    {
        stream << qint32(index.row());
    }
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(RowListMimeType), payload);
    return data;
}

bool HairStackModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent)
{
    const QString format = QString::fromLatin1(RowListMimeType);
    if (data == nullptr || action != Qt::MoveAction || row != -1 || !parent.isValid() || !data->hasFormat(format))
    {
        return false;
    }
    const QByteArray payload = data->data(format);
    QDataStream stream(payload);
    std::vector<int> rows;
    while (!stream.atEnd())
    {
        qint32 value = 0;
        stream >> value;
        if (stream.status() != QDataStream::Ok)
        {
            break;
        }
        rows.push_back(value);
    }
    std::sort(rows.begin(), rows.end());
    ReorderItems(parent.row(), rows);
    return true;
}

void HairStackModel::SetItemState(const QModelIndex& index, HairStackItemState state)
{
    HairStackItemHeader* item = ItemOf(index);
    if (item == nullptr || item->state == state)
    {
        return;
    }
    item->state = state;
    Q_EMIT dataChanged(index, index, QVector<int>());
}

void HairStackModel::HandleItemClicked(const QModelIndex& index, const std::vector<QModelIndex>&)
{
    const HairStackItemHeader* item = ItemOf(index);
    if (item == nullptr || index.column() != StateColumn || item->state == HairStackItemState::None)
    {
        return;
    }
    SetItemState(index, item->state == HairStackItemState::Off ? HairStackItemState::On : HairStackItemState::Off);
}

void HairStackModel::HandleItemDoubleClicked(const QModelIndex&, const std::vector<QModelIndex>&) {}

void HairStackModel::DeleteItems(const std::vector<QModelIndex>&) {}

void HairStackModel::PopulateContextMenu(QMenu*, const QModelIndex&, const std::vector<QModelIndex>&) {}

void HairStackModel::ReorderItems(int, const std::vector<int>&) {}

} // namespace Zantiv::Plugins::Hirsuvel
