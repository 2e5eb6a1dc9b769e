// The list behind the groom selection dialog's grid: the groom files of one folder, each shown with its name and,
// read the first time a view asks for it, its thumbnail. Listing a folder only reads its names.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QString>

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{

/// Whether the groom file at the full path may be listed.
using GroomFilter = bool (*)(const wchar_t* path);

/// One groom file of the list.
struct GroomListItem
{
    QString filePath;
    QString fileName;
    QIcon icon;
    bool iconLoaded = false;

    /// The groom's thumbnail, read from its file at the first call (":icons/Groom.png" when it has none); later
    /// calls return the same icon.
    QIcon GetIcon();
};

class GroomListModel : public QAbstractListModel
{
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Display: the file name without its extension; tool tip: the file name; decoration: the thumbnail.
    QVariant data(const QModelIndex& index, int role) const override;

    /// Replaces the items with the groom files of the folder (extension exactly the groom extension, sorted by
    /// name, case-sensitively) that the filter admits (every one without a filter). A folder that is missing or
    /// cannot be read lists nothing.
    void LoadDirectory(const QString& folder, GroomFilter filter);
    /// Removes every item; nothing when empty.
    void Clear();
    /// Deletes the row's groom file and removes the row. A row outside the list is reported through the
    /// assertion manager ("row < items_.size()"); a file that cannot be deleted keeps its row. Returns whether the
    /// row went.
    bool DeleteItem(unsigned row);

    const GroomListItem* GetItem(int row) const;

private:
    std::vector<std::unique_ptr<GroomListItem>> items_;
};

} // namespace Zantiv::Plugins::Hirsuvel
