// Host extension: a user interface for tests that need one. The test makes its own Qt application (an offscreen
// one will do) and hands the host a main window and the widget that new controls go into; MQtUtil then answers
// with them. Null for both puts the host back into batch mode's "no user interface".
#pragma once

#include <maya/MTypes.h>

class QWidget;

OPENMAYA_EXPORT void MHostSetUserInterface(QWidget* mainWindow, QWidget* currentParent);

/// Gives the host a user interface of its own, as `mayabatch -ui` does: an offscreen widget application (unless one
/// runs), a shown main window "MayaWindow" and, as the current parent, its pane "MainPane" with a vertical layout.
/// Cannot fail; a second call does nothing.
OPENMAYA_EXPORT void MHostCreateUserInterface();
