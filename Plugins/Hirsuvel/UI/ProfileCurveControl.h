// The profile curve editor as it sits in an attribute layout: a label row with a delete-key and a break-out button
// above a ProfileCurveView. It owns the curve it edits. Break-out opens a floating window on the same curve with a
// second view, a preset row and editors of the selected key; the two views keep their key selection in step. A
// right click offers the curve's presets.
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"

#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QPushButton;

namespace Zantiv::Plugins::Hirsuvel
{

class ProfileCurveControlWindow;
class ProfileCurveView;

class ProfileCurveControl : public QWidget
{
    Q_OBJECT

public:
    /// The menu entry that stands for no preset, and the one between the global and the curve's own presets.
    static const QString SelectPresetEntry;
    static const QString SeparatorEntry;

    /// Takes the curve over. Lists the presets of the curve's folder and of the global folder.
    ProfileCurveControl(std::unique_ptr<IProfileCurve> curve, const QString& name, QWidget* parent);
    ~ProfileCurveControl() override;

    /// Points the control at another curve (it takes it over): the views move to it and show its keys, the
    /// window's value box takes its range. The same curve again does nothing.
    void SetCurveData(std::unique_ptr<IProfileCurve> curve);
    IProfileCurve* GetCurve() const { return curve_; }
    /// The label text and the window's title.
    const QString& GetName() const { return name_; }
    ProfileCurveView* GetView() const { return view_; }
    ProfileCurveControlWindow* GetWindow() const { return window_; }
    QPushButton* GetDeleteButton() const { return deleteButton_; }

    /// Rebuilds the preset menu's entries from the global folder and the control's folder.
    void updatePresetList();
    /// Loads the named preset (a global one, else from the control's folder); a name that is not one plain file
    /// name, or whose file is gone, does nothing. A preset that cannot be read is refused with a message.
    void loadPreset(const QString& name);

    const QStringList& GetPresetNames() const { return presetNames_; }
    const QMap<QString, bool>& GetPresetIsGlobal() const { return presetIsGlobal_; }
    const QDir& GetPresetFolder() const { return presetFolder_; }
    void SetPresetFolder(const QDir& folder) { presetFolder_ = folder; }

    bool syncingSelection_ = false;

public Q_SLOTS:
    /// Opens the floating window (made on the first call) with this view's selection.
    void breakOut();
    /// Enables the delete button for a selection when more than one key is left, and copies the selection into
    /// the window's view.
    void selectionChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    IProfileCurve* curve_;
    ProfileCurveView* view_;
    QString name_;
    QPushButton* deleteButton_;
    ProfileCurveControlWindow* window_ = nullptr;
    QStringList presetNames_;
    QMap<QString, bool> presetIsGlobal_;
    QDir presetFolder_;
};

} // namespace Zantiv::Plugins::Hirsuvel
