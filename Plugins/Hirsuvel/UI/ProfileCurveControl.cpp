#include "Plugins/Hirsuvel/UI/ProfileCurveControl.h"

#include "Plugins/Hirsuvel/UI/PresetFiles.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveControlWindow.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveView.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"
#include "Plugins/Hirsuvel/UI/SmallIconButton.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

#include <utility>

namespace Zantiv::Plugins::Hirsuvel
{

const QString ProfileCurveControl::SelectPresetEntry = "Select Preset";
const QString ProfileCurveControl::SeparatorEntry = "- - - - - - - - - -";

ProfileCurveControl::ProfileCurveControl(std::unique_ptr<IProfileCurve> curve, const QString& name, QWidget* parent)
    : QWidget(parent)
    , curve_(curve.release())
    , view_(nullptr)
    , name_(name)
    , deleteButton_(nullptr)
{
    presetFolder_ = CurvePresetFolder(*curve_);
    view_ = new ProfileCurveView(&curve_, this);
    auto* label = new QLabel(name_, this);
    QPushButton* breakOutButton = MakeSmallIconButton(this, QStyle::SP_TitleBarMaxButton, "Open widget in new window");
    deleteButton_ = MakeSmallIconButton(this, QStyle::SP_DialogCancelButton, "Delete selected key");
    deleteButton_->setEnabled(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(deleteButton_, 0, 1);
    layout->addWidget(breakOutButton, 0, 2);
    layout->addWidget(view_, 1, 0, 1, 3);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setColumnStretch(0, 1);
    connect(breakOutButton, SIGNAL(clicked(bool)), this, SLOT(breakOut()));
    connect(deleteButton_, SIGNAL(clicked(bool)), view_, SLOT(deleteSelected()));
    connect(view_->scene(), SIGNAL(selectionChanged()), this, SLOT(selectionChanged()));
    updatePresetList();
}

ProfileCurveControl::~ProfileCurveControl()
{
    if (window_ != nullptr)
    {
        window_->hide();
        delete std::exchange(window_, nullptr);
    }
    delete std::exchange(view_, nullptr);
    delete curve_;
}

void ProfileCurveControl::SetCurveData(std::unique_ptr<IProfileCurve> curve)
{
    if (curve == nullptr || curve.get() == curve_)
    {
        curve.release();
        return;
    }
    curve->views_ = curve_->views_;
    delete curve_;
    curve_ = curve.release();
    for (IProfileCurveView* view : std::vector<IProfileCurveView*>(curve_->views_))
    {
        view->curveChanged(true);
    }
    if (window_ != nullptr)
    {
        window_->updateValueRange();
    }
}

void ProfileCurveControl::selectionChanged()
{
    RunGuarded("Following the profile curve selection",
               [&]
               {
                   deleteButton_->setEnabled(!view_->scene()->selectedItems().isEmpty() && view_->getKeyCount() > 1);
                   if (window_ != nullptr && !syncingSelection_)
                   {
                       window_->syncingSelection_ = true;
                       window_->GetView()->selectKeys(view_->getSelectedKeyIds());
                       window_->syncingSelection_ = false;
                   }
               });
}

void ProfileCurveControl::breakOut()
{
    RunGuarded("Opening the profile curve window",
               [&]
               {
                   if (window_ == nullptr)
                   {
                       window_ = new ProfileCurveControlWindow(&curve_, name_, this);
                   }
                   window_->syncingSelection_ = true;
                   window_->GetView()->selectKeys(view_->getSelectedKeyIds());
                   window_->syncingSelection_ = false;
                   window_->show();
               });
}

void ProfileCurveControl::updatePresetList()
{
    presetNames_.clear();
    presetIsGlobal_.clear();
    presetNames_.append(SelectPresetEntry);
    for (const QString& name : ListPresetNames(GlobalPresetFolder(*curve_), *curve_))
    {
        presetNames_.append(name);
        presetIsGlobal_[name] = true;
    }
    const QStringList own = ListPresetNames(presetFolder_, *curve_);
    if (!own.isEmpty())
    {
        presetNames_.append(SeparatorEntry);
    }
    for (const QString& name : own)
    {
        presetNames_.append(name);
        presetIsGlobal_[name] = false;
    }
}

void ProfileCurveControl::loadPreset(const QString& name)
{
    if (name == SelectPresetEntry)
    {
        return;
    }
    const QDir folder = presetIsGlobal_.value(name, false) ? GlobalPresetFolder(*curve_) : presetFolder_;
    const QString path = PresetFilePath(folder, name, *curve_);
    if (path.isEmpty() || !QFileInfo(path).isFile())
    {
        return;
    }
    std::string reason;
    if (!curve_->loadPreset(path.toStdWString(), &reason))
    {
        ShowMessage(this, QString::fromStdString(reason));
    }
}

void ProfileCurveControl::contextMenuEvent(QContextMenuEvent* event)
{
    RunGuarded("Showing the preset menu",
               [&]
               {
                   QMenu menu(this);
                   for (const QString& entry : presetNames_)
                   {
                       QAction* action = menu.addAction(entry);
                       action->setEnabled(entry != SelectPresetEntry && entry != SeparatorEntry);
                   }
                   if (const QAction* chosen = RunPopupMenu(menu, event->globalPos()))
                   {
                       loadPreset(chosen->text());
                   }
               });
    event->accept();
}

} // namespace Zantiv::Plugins::Hirsuvel
