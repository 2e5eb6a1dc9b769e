// Groom files for the groom dialogs' tests: a folder of small files whose root element is the groom element,
// with or without a thumbnail picture.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <string>

namespace GroomFiles
{

/// A square picture of one colour, as PNG bytes in Base64.
inline QByteArray ThumbnailText(const QColor& colour, int size = 64)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64();
}

/// Writes a groom file; an empty thumbnail text writes none. Returns whether it was written.
inline bool WriteGroom(const std::string& path, const QByteArray& thumbnailText = QByteArray())
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
    {
        return false;
    }
    QByteArray text = "<?xml version=\"1.0\"?>\n<MayaGroom>\n";
    if (!thumbnailText.isEmpty())
    {
        text += "\t<Thumbnail>" + thumbnailText + "</Thumbnail>\n";
    }
    text += "\t<Operators/>\n</MayaGroom>\n";
    return file.write(text) == text.size();
}

} // namespace GroomFiles
