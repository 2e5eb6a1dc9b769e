#include "Plugins/Hirsuvel/UI/ProfileCurveControlWindow.h"

#include "Plugins/Hirsuvel/UI/ModalResponder.h"
#include "Plugins/Hirsuvel/UI/PresetDialog.h"
#include "Plugins/Hirsuvel/UI/PresetFiles.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveControl.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveView.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"
#include "Plugins/Hirsuvel/UI/SmallIconButton.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>

#include <memory>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

QDoubleSpinBox* NumberBox(QWidget* parent, double low, double high)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    box->setRange(low, high);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setStyleSheet("QDoubleSpinBox { border: none; }");
    return box;
}

/// The window's question before a preset is saved: its name and whether it is global.
struct SaveChoice
{
    QString name;
    bool global = false;
};

bool AskPresetName(QWidget* window, SaveChoice& choice)
{
    QDialog dialog(window);
    dialog.setWindowTitle("Save Preset");
    auto* layout = new QGridLayout(&dialog);
    layout->addWidget(new QLabel("Preset name:", &dialog), 0, 0);
    auto* name = new QLineEdit("NewPreset", &dialog);
    name->setObjectName("presetName");
    layout->addWidget(name, 0, 1);
    auto* global = new QCheckBox("Global preset", &dialog);
    global->setObjectName("globalPreset");
    layout->addWidget(global, 1, 1);
    auto* buttons = new QHBoxLayout();
    auto* ok = new QPushButton("Ok", &dialog);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", &dialog);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    QObject::connect(ok, SIGNAL(clicked()), &dialog, SLOT(accept()));
    QObject::connect(cancel, SIGNAL(clicked()), &dialog, SLOT(reject()));
    if (ModalResponder<QDialog>::Run(dialog) != QDialog::Accepted)
    {
        return false;
    }
    choice.name = name->text();
    choice.global = global->isChecked();
    return true;
}

} // namespace

ProfileCurveControlWindow::ProfileCurveControlWindow(IProfileCurve** curveSlot, const QString& name,
                                                     ProfileCurveControl* control)
    : QWidget(control, Qt::Window)
    , curveSlot_(curveSlot)
    , view_(new ProfileCurveView(curveSlot, this))
    , control_(control)
    , presetCombo_(new QComboBox(this))
    , deleteButton_(nullptr)
    , interpolationCombo_(new QComboBox(this))
    , positionSpin_(NumberBox(this, 0.0, 1.0))
    , valueSpin_(NumberBox(this, double(curve().valueRange_.first), double(curve().valueRange_.second)))
{
    setWindowTitle(name);
    updatePresetCombo();
    QPushButton* loadButton = MakeSmallIconButton(this, QStyle::SP_DialogOpenButton, "Load preset");
    QPushButton* saveButton = MakeSmallIconButton(this, QStyle::SP_DialogSaveButton, "Save preset");
    deleteButton_ = MakeSmallIconButton(this, QStyle::SP_DialogCancelButton, "Delete selected key");
    deleteButton_->setEnabled(false);
    interpolationCombo_->addItems({"Step", "Linear", "Smooth", "Spline"});
    auto* presetRow = new QWidget(this);
    auto* row = new QHBoxLayout(presetRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(presetCombo_);
    row->addWidget(loadButton);
    row->addWidget(saveButton);
    row->addStretch();
    row->addWidget(deleteButton_);
    BuildLayout(presetRow);
    connect(deleteButton_, SIGNAL(clicked(bool)), view_, SLOT(deleteSelected()));
    connect(view_->scene(), SIGNAL(selectionChanged()), this, SLOT(selectionChanged()));
    connect(view_, SIGNAL(keyMoved(unsigned)), this, SLOT(updateEditors(unsigned)));
    connect(interpolationCombo_, SIGNAL(currentIndexChanged(int)), this, SLOT(setInterpolation(int)));
    connect(positionSpin_, SIGNAL(editingFinished()), this, SLOT(setPosition()));
    connect(valueSpin_, SIGNAL(editingFinished()), this, SLOT(setValue()));
    connect(loadButton, SIGNAL(clicked(bool)), this, SLOT(openPresetDialog()));
    connect(saveButton, SIGNAL(clicked(bool)), this, SLOT(savePreset()));
    connect(presetCombo_, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(loadPreset(const QString&)));
    resize(450, 300);
}

void ProfileCurveControlWindow::BuildLayout(QWidget* presetRow)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(presetRow, 0, 0, 1, 6);
    layout->addWidget(view_, 1, 0, 1, 6);
    layout->addWidget(new QLabel("Interpolation", this), 2, 0, Qt::AlignRight);
    layout->addWidget(interpolationCombo_, 2, 1);
    layout->addWidget(new QLabel("Position", this), 2, 2, Qt::AlignRight);
    layout->addWidget(positionSpin_, 2, 3);
    layout->addWidget(new QLabel("Value", this), 2, 4, Qt::AlignRight);
    layout->addWidget(valueSpin_, 2, 5);
    layout->setSpacing(4);
    layout->setContentsMargins(4, 4, 4, 4);
}

void ProfileCurveControlWindow::updateValueRange()
{
    valueSpin_->setRange(double(curve().valueRange_.first), double(curve().valueRange_.second));
}

void ProfileCurveControlWindow::updatePresetCombo()
{
    control_->updatePresetList();
    const QSignalBlocker blocker(presetCombo_);
    presetCombo_->clear();
    presetCombo_->addItems(control_->GetPresetNames());
    auto* model = qobject_cast<QStandardItemModel*>(presetCombo_->model());
    for (const QString& entry : {ProfileCurveControl::SelectPresetEntry, ProfileCurveControl::SeparatorEntry})
    {
        const int index = presetCombo_->findText(entry, Qt::MatchExactly);
        if (model != nullptr && index >= 0)
        {
            model->item(index)->setEnabled(false);
        }
    }
}

void ProfileCurveControlWindow::selectionChanged()
{
    RunGuarded("Following the profile curve window's selection",
               [&]
               {
                   const std::vector<unsigned> selected = view_->getSelectedKeyIds();
                   if (view_->scene()->selectedItems().isEmpty() || selected.empty())
                   {
                       deleteButton_->setEnabled(false);
                       selectedKey_ = -1;
                   }
                   else
                   {
                       updateEditors(selected.front());
                       deleteButton_->setEnabled(view_->getKeyCount() > 1);
                   }
                   if (!syncingSelection_)
                   {
                       control_->syncingSelection_ = true;
                       control_->GetView()->selectKeys(selected);
                       control_->syncingSelection_ = false;
                   }
               });
}

void ProfileCurveControlWindow::updateEditors(unsigned keyIndex)
{
    const IProfileCurve& shown = curve();
    if (keyIndex >= shown.getPositions().size())
    {
        return;
    }
    updatingEditors_ = true;
    selectedKey_ = int(keyIndex);
    interpolationCombo_->setCurrentIndex(shown.getInterpolations().at(keyIndex));
    updateValueRange();
    positionSpin_->setValue(double(shown.getPositions()[keyIndex]));
    valueSpin_->setValue(double(shown.getValues().at(keyIndex)));
    updatingEditors_ = false;
}

void ProfileCurveControlWindow::setInterpolation(int index)
{
    RunGuarded("Setting a key's interpolation",
               [&]
               {
                   if (selectedKey_ != -1 && !updatingEditors_)
                   {
                       curve().setInterpolation(selectedKey_, index);
                   }
               });
}

void ProfileCurveControlWindow::setPosition()
{
    RunGuarded("Setting a key's position",
               [&]
               {
                   const auto number = float(positionSpin_->value());
                   if (selectedKey_ == -1 || updatingEditors_ ||
                       number == curve().getPositions().at(std::size_t(selectedKey_)))
                   {
                       return;
                   }
                   curve().setPosition(selectedKey_, number);
                   const std::vector<float>& positions = curve().getPositions();
                   unsigned moved = unsigned(positions.size());
                   for (std::size_t i = 0; i < positions.size(); ++i)
                   {
                       if (positions[i] == number)
                       {
                           moved = unsigned(i);
                           break;
                       }
                   }
                   view_->selectKeys({moved});
               });
}

void ProfileCurveControlWindow::setValue()
{
    RunGuarded("Setting a key's value",
               [&]
               {
                   const auto number = float(valueSpin_->value());
                   if (selectedKey_ != -1 && !updatingEditors_ &&
                       number != curve().getValues().at(std::size_t(selectedKey_)))
                   {
                       curve().setValue(selectedKey_, number);
                   }
               });
}

void ProfileCurveControlWindow::savePreset()
{
    RunGuarded("Saving a preset",
               [&]
               {
                   SaveChoice choice;
                   if (!AskPresetName(this, choice))
                   {
                       return;
                   }
                   const QDir folder = choice.global ? GlobalPresetFolder(curve()) : control_->GetPresetFolder();
                   const QString path = PresetFilePath(folder, choice.name, curve());
                   if (path.isEmpty())
                   {
                       ShowMessage(this, "A preset name is one plain name: \"" + choice.name + "\" is not saved.");
                       return;
                   }
                   if (QFileInfo::exists(path) && !AskYesNo(this, "Hirsuvel", "Preset already exists, overwrite?"))
                   {
                       return;
                   }
                   if (!curve().savePreset(path.toStdWString()))
                   {
                       ShowMessage(this, "The preset " + path + " could not be written.");
                   }
                   updatePresetCombo();
               });
}

void ProfileCurveControlWindow::loadPreset(const QString& name)
{
    RunGuarded("Loading a preset",
               [&]
               {
                   control_->loadPreset(name);
                   presetCombo_->setCurrentIndex(0);
               });
}

void ProfileCurveControlWindow::openPresetDialog()
{
    RunGuarded("Opening the preset dialog",
               [&]
               {
                   auto dialog = std::make_unique<PresetDialog>(&curve(), control_->GetPresetFolder(), this);
                   dialog->exec();
                   control_->SetPresetFolder(dialog->GetFolder());
                   updatePresetCombo();
               });
}

} // namespace Zantiv::Plugins::Hirsuvel
