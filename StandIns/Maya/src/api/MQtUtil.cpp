// Qt access to the user interface. In batch mode there is none; a test may give the host a main window and a
// current parent (MHostSetUserInterface), and controls are then found among their children by object name.
#include <maya/MHostQt.h>
#include <maya/MQtUtil.h>

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace
{

QPointer<QWidget>& MainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QPointer<QWidget>& CurrentParent()
{
    static QPointer<QWidget> parent;
    return parent;
}

/// The widget itself when it has the name, else its first descendant that has it.
QWidget* NamedWidget(QWidget* root, const QString& name)
{
    if (root == nullptr)
        return nullptr;
    if (root->objectName() == name)
        return root;
    return root->findChild<QWidget*>(name);
}

} // namespace

void MHostCreateUserInterface()
{
    if (MainWindow())
        return;
    if (QCoreApplication::instance() == nullptr)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "maya";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    // Kept until the process ends, as Maya's window is.
    auto* window = new QWidget();
    window->setObjectName("MayaWindow");
    window->resize(1280, 800);
    auto* pane = new QWidget(window);
    pane->setObjectName("MainPane");
    pane->setGeometry(320, 0, 960, 800);
    new QVBoxLayout(pane);
    window->show();
    MHostSetUserInterface(window, pane);
}

void MHostSetUserInterface(QWidget* mainWindow, QWidget* currentParent)
{
    MainWindow() = mainWindow;
    CurrentParent() = currentParent;
}

QWidget* MQtUtil::mainWindow()
{
    return MainWindow().data();
}

QWidget* MQtUtil::getCurrentParent()
{
    return CurrentParent().data();
}

QWidget* MQtUtil::findControl(const MString& controlName, const QWidget* parent)
{
    const QString name = QString::fromUtf8(controlName.asChar());
    if (parent != nullptr)
        return NamedWidget(const_cast<QWidget*>(parent), name);
    if (QWidget* found = NamedWidget(MainWindow().data(), name))
        return found;
    return NamedWidget(CurrentParent().data(), name);
}

QWidget* MQtUtil::findWindow(const MString& windowName)
{
    QWidget* window = MainWindow().data();
    return window != nullptr && window->objectName() == QString::fromUtf8(windowName.asChar()) ? window : nullptr;
}

bool MQtUtil::addWidgetToMayaLayout(QWidget* control, QWidget* parent, const MString&)
{
    if (control == nullptr || parent == nullptr)
        return false;
    if (QLayout* layout = parent->layout())
        layout->addWidget(control);
    else
        control->setParent(parent);
    return true;
}
