#include "Plugins/Hirsuvel/UI/PresetFiles.h"

#include "NativeTools/PathTools.h"

#include <QFileInfo>

namespace Zantiv::Plugins::Hirsuvel
{

QDir GlobalPresetFolder(const IProfileCurve& curve)
{
    return QDir(QString::fromStdWString(curve.getPresetLibrary().GetPresetPath(L"Global")));
}

QDir CurvePresetFolder(const IProfileCurve& curve)
{
    return QDir(QString::fromStdWString(curve.getPresetLibrary().GetPresetPath(curve.getPresetKey())));
}

QStringList ListPresetNames(const QDir& folder, const IProfileCurve& curve)
{
    const QString filter = "*" + QString::fromStdWString(curve.getPresetLibrary().GetFileExtension());
    QStringList names;
    for (const QFileInfo& file : folder.entryInfoList(QStringList{filter}, QDir::Files, QDir::Name))
    {
        names.append(file.baseName());
    }
    return names;
}

bool IsPlainPresetName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && !trimmed.contains('/') && !trimmed.contains('\\') && trimmed != "." && trimmed != "..";
}

QString PresetFilePath(const QDir& folder, const QString& name, const IProfileCurve& curve)
{
    if (!IsPlainPresetName(name))
    {
        return QString();
    }
    const std::wstring path =
        CombinePath(std::wstring_view(folder.absolutePath().toStdWString()), std::wstring_view(name.toStdWString()));
    return QString::fromStdWString(path + curve.getPresetLibrary().GetFileExtension());
}

} // namespace Zantiv::Plugins::Hirsuvel
