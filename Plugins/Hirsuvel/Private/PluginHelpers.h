// Helpers the plug-in layers share: the display scaling of the screen a window is on, and groom thumbnails moved
// between pixmaps and the Base64 PNG text a groom file keeps.
#pragma once

#include <QPixmap>

#include <string>

class QWidget;

namespace Zantiv::Core
{
class Template;
} // namespace Zantiv::Core

namespace Zantiv::Plugins
{

/// Logical DPI / 96 of the screen the window is on (the active window's, else the primary screen, when null).
/// 1 without a GUI application or a screen, and when the query gives no positive value.
float GetDpiScalingFactor(const QWidget* window);

/// Stores the pixmap as Base64 PNG text in the template's thumbnail (an empty text for a null pixmap).
void PixmapToPngBase64(Core::Template& groomTemplate, const QPixmap& pixmap);

/// The thumbnail of a groom file with the given root element; a null pixmap when it has none or it is no image.
QPixmap LoadThumbnailPixmap(const std::wstring& path, const char* rootName);

} // namespace Zantiv::Plugins
