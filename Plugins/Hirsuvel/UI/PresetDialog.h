// The dialog that lists the presets of one folder, loads or deletes the current one, and switches the folder to
// the curve's own, the global one or one chosen by the artist. Its modal run and its folder chooser have seams
// that tests answer (ModalResponder, UserPrompts).
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"
#include "Plugins/Hirsuvel/UI/ModalResponder.h"

#include <QDialog>
#include <QDir>

class QLineEdit;
class QListWidget;

namespace Zantiv::Plugins::Hirsuvel
{

class PresetDialog : public QDialog
{
    Q_OBJECT

public:
    /// Lists the presets of the folder. The curve must outlive the dialog.
    PresetDialog(IProfileCurve* curve, const QDir& folder, QWidget* parent);

    /// The responder's answer (ModalResponder<PresetDialog>), else Qt's modal run.
    int exec() override;

    /// Lists the folder's presets by base name.
    void fillPresetList();
    const QDir& GetFolder() const { return folder_; }
    QListWidget* GetPresetList() const { return presetList_; }
    QLineEdit* GetPathEdit() const { return pathEdit_; }

public Q_SLOTS:
    /// Deletes the current preset's file (no question) and its row; a file that cannot be deleted keeps its row,
    /// with a message.
    void deletePreset();
    /// Loads the current preset into the curve and closes the dialog; a preset that cannot be read is refused with
    /// a message and the dialog stays open.
    void loadPreset();
    void setDefaultPath();
    void setGlobalPath();
    /// The folder chooser; a cancelled choice keeps the folder.
    void setPath();

private:
    /// Shows and lists the folder.
    void ShowFolder(const QDir& folder);
    /// The current row's preset file, or empty.
    QString CurrentPresetPath() const;

    IProfileCurve* curve_;
    QListWidget* presetList_;
    QLineEdit* pathEdit_;
    QDir folder_;
};

} // namespace Zantiv::Plugins::Hirsuvel
