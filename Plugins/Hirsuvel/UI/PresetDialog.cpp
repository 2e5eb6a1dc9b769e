#include "Plugins/Hirsuvel/UI/PresetDialog.h"

#include "Plugins/Hirsuvel/UI/PresetFiles.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"

#include "NativeTools/SystemTools.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <string>

namespace Zantiv::Plugins::Hirsuvel
{

PresetDialog::PresetDialog(IProfileCurve* curve, const QDir& folder, QWidget* parent)
    : QDialog(parent)
    , curve_(curve)
    , presetList_(new QListWidget(this))
    , pathEdit_(new QLineEdit(this))
    , folder_(folder)
{
    setWindowTitle("Load Preset");
    pathEdit_->setText(folder_.absolutePath());
    pathEdit_->setReadOnly(true);
    auto* loadButton = new QPushButton("Load", this);
    auto* deleteButton = new QPushButton("Delete", this);
    auto* browseButton = new QPushButton("...", this);
    auto* globalButton = new QPushButton("Global", this);
    auto* defaultButton = new QPushButton("Default", this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(presetList_, 0, 0, 1, 4);
    layout->addWidget(pathEdit_, 1, 0, 1, 3);
    layout->addWidget(browseButton, 1, 3);
    layout->addWidget(globalButton, 2, 0);
    layout->addWidget(defaultButton, 2, 1);
    layout->addWidget(deleteButton, 2, 2);
    layout->addWidget(loadButton, 2, 3);
    connect(deleteButton, SIGNAL(clicked(bool)), this, SLOT(deletePreset()));
    connect(browseButton, SIGNAL(clicked(bool)), this, SLOT(setPath()));
    connect(loadButton, SIGNAL(clicked(bool)), this, SLOT(loadPreset()));
    connect(globalButton, SIGNAL(clicked(bool)), this, SLOT(setGlobalPath()));
    connect(defaultButton, SIGNAL(clicked(bool)), this, SLOT(setDefaultPath()));
    resize(300, 400);
    fillPresetList();
}

int PresetDialog::exec()
{
    return ModalResponder<PresetDialog>::Run(*this);
}

void PresetDialog::fillPresetList()
{
    presetList_->clear();
    presetList_->addItems(ListPresetNames(folder_, *curve_));
}

QString PresetDialog::CurrentPresetPath() const
{
    const QListWidgetItem* current = presetList_->currentItem();
    return current == nullptr ? QString() : PresetFilePath(folder_, current->text(), *curve_);
}

void PresetDialog::deletePreset()
{
    RunGuarded("Deleting a preset",
               [&]
               {
                   const QString path = CurrentPresetPath();
                   if (path.isEmpty() || !FileExists(path.toStdWString()))
                   {
                       return;
                   }
                   if (!DeleteFile(path.toStdWString()))
                   {
                       ShowMessage(this, "The preset " + path + " could not be deleted.");
                       return;
                   }
                   delete presetList_->takeItem(presetList_->currentRow());
               });
}

void PresetDialog::loadPreset()
{
    RunGuarded("Loading a preset",
               [&]
               {
                   const QString path = CurrentPresetPath();
                   if (path.isEmpty() || !FileExists(path.toStdWString()))
                   {
                       return;
                   }
                   std::string reason;
                   if (!curve_->loadPreset(path.toStdWString(), &reason))
                   {
                       ShowMessage(this, QString::fromStdString(reason));
                       return;
                   }
                   close();
               });
}

void PresetDialog::setDefaultPath()
{
    RunGuarded("Showing the curve's presets", [&] { ShowFolder(CurvePresetFolder(*curve_)); });
}

void PresetDialog::setGlobalPath()
{
    RunGuarded("Showing the global presets", [&] { ShowFolder(GlobalPresetFolder(*curve_)); });
}

void PresetDialog::setPath()
{
    RunGuarded("Choosing a preset folder",
               [&]
               {
                   const QString chosen = ChooseExistingFolder(this, tr("Set Preset Path"), folder_.absolutePath());
                   if (!chosen.isEmpty())
                   {
                       ShowFolder(QDir(chosen));
                   }
               });
}

void PresetDialog::ShowFolder(const QDir& folder)
{
    folder_ = folder;
    pathEdit_->setText(folder_.absolutePath());
    fillPresetList();
}

} // namespace Zantiv::Plugins::Hirsuvel
