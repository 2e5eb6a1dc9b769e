// Helpers of the widget tests: the process's offscreen widget application, pictures of widgets kept as test
// artefacts, and what a picture holds.
#pragma once

#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

namespace UITestSupport
{

/// The process's widget application on Qt's offscreen platform, made by the first call.
inline QApplication& WidgetApplication()
{
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        return *running;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "HirsuvelUITests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

/// Whether the picture holds pixels of more than one colour.
inline bool HasSeveralColours(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
    {
        return false;
    }
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y)
    {
        for (int x = 0; x < pixels.width(); ++x)
        {
            if (pixels.pixel(x, y) != first)
            {
                return true;
            }
        }
    }
    return false;
}

/// Grabs the widget (shown first, so that its layout is done) and saves the picture as <name>.png in the tests'
/// output folder; returns the picture (null when it could not be saved).
inline QImage SaveGrab(QWidget& widget, const std::string& name)
{
    widget.show();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    const QString path = QString::fromUtf8(HV_UI_TEST_OUTPUT_DIR) + "/" + QString::fromStdString(name) + ".png";
    return image.save(path, "PNG") ? image : QImage();
}

} // namespace UITestSupport
