// Qt access in batch mode: there is no user interface.
#include <maya/MQtUtil.h>

QWidget* MQtUtil::mainWindow()
{
    return nullptr;
}

QWidget* MQtUtil::getCurrentParent()
{
    return nullptr;
}

QWidget* MQtUtil::findControl(const MString&, const QWidget*)
{
    return nullptr;
}

QWidget* MQtUtil::findWindow(const MString&)
{
    return nullptr;
}
