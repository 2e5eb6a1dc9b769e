#include "Plugins/Hirsuvel/Private/PluginHelpers.h"

#include "Core/Template.h"
#include "NativeTools/Base64.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QScreen>
#include <QWidget>

namespace Zantiv::Plugins
{

float GetDpiScalingFactor(const QWidget* window)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    {
        return 1.0f;
    }
    if (window == nullptr && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        window = QApplication::activeWindow();
    }
    const QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 0.0;
    return dpi > 0.0 ? float(dpi / 96.0) : 1.0f;
}

void PixmapToPngBase64(Core::Template& groomTemplate, const QPixmap& pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!pixmap.isNull())
    {
        pixmap.save(&buffer, "PNG");
    }
    groomTemplate.SetThumbnailPngBase64(ToBase64(bytes.constData(), std::uint32_t(bytes.size())).c_str());
}

QPixmap LoadThumbnailPixmap(const std::wstring& path, const char* rootName)
{
    const std::string text = Core::Template::LoadThumbnailPngBase64(path, rootName);
    QPixmap pixmap;
    if (!text.empty())
    {
        const std::string bytes = FromBase64(text);
        pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size()));
    }
    return pixmap;
}

} // namespace Zantiv::Plugins
