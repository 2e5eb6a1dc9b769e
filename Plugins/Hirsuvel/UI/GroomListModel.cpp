#include "Plugins/Hirsuvel/UI/GroomListModel.h"

#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"
#include "Plugins/Hirsuvel/Private/PluginHelpers.h"
#include "Plugins/Hirsuvel/UI/UIResources.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

std::wstring ToWide(const QString& text)
{
    return FromUtf8(text.toUtf8().toStdString());
}

} // namespace

QIcon GroomListItem::GetIcon()
{
    if (icon.isNull() && !iconLoaded)
    {
        const QPixmap thumbnail =
            LoadThumbnailPixmap(ToWide(filePath), GetOperatorDefinitionLibrary().GetGroomFormatName());
        if (thumbnail.isNull())
        {
            InitializeUIResources();
            icon = QIcon(":icons/Groom.png");
        }
        else
        {
            icon = QIcon(thumbnail);
        }
        iconLoaded = true;
    }
    return icon;
}

int GroomListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant GroomListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= items_.size())
    {
        return QVariant();
    }
    GroomListItem& item = *items_[std::size_t(index.row())];
    switch (role)
    {
    case Qt::DisplayRole:
        return QString::fromStdWString(GetFileNameWithoutExtension(item.fileName.toStdWString()));
    case Qt::ToolTipRole:
        return QString::fromStdWString(GetFileName(item.fileName.toStdWString()));
    case Qt::DecorationRole:
        return item.GetIcon();
    default:
        return QVariant();
    }
}

void GroomListModel::Clear()
{
    if (items_.empty())
    {
        return;
    }
    beginRemoveRows(QModelIndex(), 0, int(items_.size()) - 1);
    items_.clear();
    endRemoveRows();
}

void GroomListModel::LoadDirectory(const QString& folder, GroomFilter filter)
{
    Clear();
    const QString extension = QString::fromWCharArray(GetOperatorDefinitionLibrary().GetGroomFileExtension());
    const QString suffix = extension.startsWith('.') ? extension.mid(1) : extension;
    const QDir directory(folder);
    const QStringList names =
        directory.entryList(QStringList{"*" + extension}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    std::vector<std::unique_ptr<GroomListItem>> listed;
    for (const QString& name : names)
    {
        if (QFileInfo(name).suffix() != suffix)
        {
            continue;
        }
        const QString path = directory.filePath(name);
        if (filter != nullptr && !filter(ToWide(path).c_str()))
        {
            continue;
        }
        auto item = std::make_unique<GroomListItem>();
        item->filePath = path;
        item->fileName = name;
        listed.push_back(std::move(item));
    }
    if (listed.empty())
    {
        return;
    }
    beginInsertRows(QModelIndex(), 0, int(listed.size()) - 1);
    items_ = std::move(listed);
    endInsertRows();
}

bool GroomListModel::DeleteItem(unsigned row)
{
    if (row >= items_.size())
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION, "row < items_.size()", "");
        return false;
    }
    if (!QFile::remove(items_[row]->filePath) && QFileInfo::exists(items_[row]->filePath))
    {
        return false;
    }
    beginRemoveRows(QModelIndex(), int(row), int(row));
    items_.erase(items_.begin() + std::ptrdiff_t(row));
    endRemoveRows();
    return true;
}

const GroomListItem* GroomListModel::GetItem(int row) const
{
    return row >= 0 && std::size_t(row) < items_.size() ? items_[std::size_t(row)].get() : nullptr;
}

} // namespace Zantiv::Plugins::Hirsuvel
