// Qt access to Maya's user interface: the main window and controls by name. The headless host runs in batch mode
// and has no main window: mainWindow() is null and no control is found, unless a test gave the host a user
// interface (MHostQt.h).
#pragma once

#include <maya/MString.h>
#include <maya/MTypes.h>

class QWidget;

class OPENMAYA_EXPORT MQtUtil
{
public:
    /// Maya's main window, null in batch mode.
    static QWidget* mainWindow();
    /// The widget that new controls of the current layout are parented to; null in batch mode.
    static QWidget* getCurrentParent();
    /// The control of a user-interface name, null when there is none.
    static QWidget* findControl(const MString& controlName, const QWidget* parent = nullptr);
    static QWidget* findWindow(const MString& windowName);
    /// Puts the control into the parent's layout (or under the parent when it has none); false without either.
    static bool addWidgetToMayaLayout(QWidget* control, QWidget* parent, const MString& layoutName = MString());
};
