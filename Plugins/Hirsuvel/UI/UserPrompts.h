// The modal questions, messages and file choosers of the widgets, in one place: each runs Qt's standard box or
// chooser unless an answerer is installed (tests install one and answer as a user would; a host without a screen
// can install one that gives the default answers).
#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace Zantiv::Plugins::Hirsuvel
{

/// What a user would answer; an empty member leaves that kind of prompt to Qt.
struct PromptAnswerer
{
    /// A question with Yes and No: true for Yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> question;
    /// An information or warning box with an OK button.
    std::function<void(QWidget* parent, const QString& text)> message;
    /// An existing folder, or an empty text when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& start)> folder;
    /// A file to open, or an empty text when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>
        openFile;
    /// A pop-up menu at a screen point: the action chosen, or null.
    std::function<QAction*(QMenu& menu, const QPoint& globalPosition)> menu;
};

/// Installs the answerer of every later prompt; returns the one it replaced. Main thread only.
PromptAnswerer SetPromptAnswerer(PromptAnswerer answerer);

/// A question box with Yes and No (No the default); true for Yes.
bool AskYesNo(QWidget* parent, const QString& title, const QString& text);
/// A modal box with the text and an OK button (no title when the title is empty).
void ShowMessage(QWidget* parent, const QString& text);
/// The standard chooser of an existing folder (folders only); empty when cancelled.
QString ChooseExistingFolder(QWidget* parent, const QString& caption, const QString& start);
/// Shows the menu as a pop-up at the screen point; the action chosen, or null.
QAction* RunPopupMenu(QMenu& menu, const QPoint& globalPosition);
/// The standard chooser of a file to open with the filter; empty when cancelled.
QString ChooseFileToOpen(QWidget* parent, const QString& caption, const QString& start, const QString& filter);

} // namespace Zantiv::Plugins::Hirsuvel
