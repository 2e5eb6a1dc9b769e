// Images, read and written with Qt's image library.
#include <maya/MImage.h>

#include <algorithm>
#include <cstring>

#include <QImage>
#include <QImageReader>
#include <QString>

#include <maya/MPlug.h>

#include "Platform/AtomicSave/AtomicFileWriter.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::SetStatus;
#include "StandIns/Maya/src/graph/Node.h"

MImage::MImage() = default;
MImage::~MImage() = default;
MImage::MImage(const MImage& other) = default;
MImage& MImage::operator=(const MImage& other) = default;

MStatus MImage::create(unsigned int width, unsigned int height, unsigned int channels, MPixelType type)
{
    if (channels != 4 || type == kUnknown || width > 65536 || height > 65536)
        return MStatus(MS::kInvalidParameter, "images are RGBA of bytes or floats, at most 65536 wide and high");
    width_ = width;
    height_ = height;
    type_ = type;
    std::size_t count = static_cast<std::size_t>(width) * height * 4;
    bytes_.assign(type == kByte ? count : 0, 0);
    floats_.assign(type == kFloat ? count : 0, 0.0f);
    return MS::kSuccess;
}

MStatus MImage::readFromFile(MString pathname, MPixelType type)
{
    release();
    QImageReader reader(QString::fromUtf8(pathname.asChar()));
    QImage image = reader.read();
    if (image.isNull())
        return MStatus(MS::kFailure, "Unable to read image '" + std::string(pathname.asChar()) +
                                         "': " + reader.errorString().toStdString());
    image = image.convertToFormat(QImage::Format_RGBA8888);
    MStatus s = create(static_cast<unsigned>(image.width()), static_cast<unsigned>(image.height()), 4,
                       type == kFloat ? kFloat : kByte);
    if (!s)
        return s;
    for (unsigned y = 0; y < height_; ++y)
    {
        const uchar* row = image.constScanLine(static_cast<int>(y));
        std::size_t offset = static_cast<std::size_t>(y) * width_ * 4;
        if (type_ == kByte)
            std::memcpy(bytes_.data() + offset, row, static_cast<std::size_t>(width_) * 4);
        else
            for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * 4; ++i)
                floats_[offset + i] = row[i] / 255.0f;
    }
    return MS::kSuccess;
}

MStatus MImage::readFromTextureNode(const MObject& fileTextureNode, MPixelType type)
{
    MPlug name(fileTextureNode, MObject());
    MayaHost::Node* node = MayaHost::NodeOf(fileTextureNode);
    if (!node || !node->findAttribute("fileTextureName"))
        return MStatus(MS::kInvalidParameter, "the object is not a file texture");
    MPlug plug(node->self(), MayaHost::PlugPath{node->findAttribute("fileTextureName"), {-1, -1, -1, -1}, 0});
    return readFromFile(plug.asString(), type);
}

MStatus MImage::writeToFile(MString pathname, MString outputFormat) const
{
    if (width_ == 0 || height_ == 0)
        return MStatus(MS::kFailure, "the image is empty");
    QImage image(static_cast<int>(width_), static_cast<int>(height_), QImage::Format_RGBA8888);
    for (unsigned y = 0; y < height_; ++y)
    {
        uchar* row = image.scanLine(static_cast<int>(y));
        std::size_t offset = static_cast<std::size_t>(y) * width_ * 4;
        for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * 4; ++i)
            row[i] = type_ == kByte
                         ? bytes_[offset + i]
                         : static_cast<uchar>(std::min(1.0f, std::max(0.0f, floats_[offset + i])) * 255.0f + 0.5f);
    }
    std::string path = pathname.asChar();
    Zantiv::AtomicFileWriter save(path);
    if (!save.Open() || !image.save(QString::fromUtf8(save.TemporaryPath().c_str()), outputFormat.asChar()) ||
        !save.Commit())
        return MStatus(MS::kFailure, "Unable to write image '" + path + "'");
    return MS::kSuccess;
}

MStatus MImage::getSize(unsigned int& width, unsigned int& height) const
{
    width = width_;
    height = height_;
    return type_ == kUnknown ? MStatus(MS::kFailure, "the image is empty") : MStatus(MS::kSuccess);
}

MStatus MImage::resize(int width, int height, bool preserveAspectRatio)
{
    if (width <= 0 || height <= 0 || type_ == kUnknown)
        return MS::kInvalidParameter;
    QImage image(static_cast<int>(width_), static_cast<int>(height_), QImage::Format_RGBA8888);
    for (unsigned y = 0; y < height_; ++y)
        std::memcpy(image.scanLine(static_cast<int>(y)), pixels() + static_cast<std::size_t>(y) * width_ * 4,
                    static_cast<std::size_t>(width_) * 4);
    QImage scaled = image
                        .scaled(width, height, preserveAspectRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGBA8888);
    create(static_cast<unsigned>(scaled.width()), static_cast<unsigned>(scaled.height()), 4, kByte);
    for (unsigned y = 0; y < height_; ++y)
        std::memcpy(bytes_.data() + static_cast<std::size_t>(y) * width_ * 4, scaled.constScanLine(static_cast<int>(y)),
                    static_cast<std::size_t>(width_) * 4);
    return MS::kSuccess;
}

unsigned char* MImage::pixels() const
{
    if (type_ == kFloat && !floats_.empty())
    {
        bytes_.resize(floats_.size());
        for (std::size_t i = 0; i < floats_.size(); ++i)
            bytes_[i] = static_cast<unsigned char>(std::min(1.0f, std::max(0.0f, floats_[i])) * 255.0f + 0.5f);
    }
    return bytes_.empty() ? nullptr : bytes_.data();
}

float* MImage::floatPixels() const
{
    return type_ == kFloat && !floats_.empty() ? floats_.data() : nullptr;
}

MStatus MImage::setPixels(unsigned char* pixels, unsigned int width, unsigned int height)
{
    MStatus s = create(width, height, 4, kByte);
    if (s && pixels)
        std::memcpy(bytes_.data(), pixels, bytes_.size());
    return s;
}

MStatus MImage::setFloatPixels(float* pixels, unsigned int width, unsigned int height, unsigned int channels)
{
    MStatus s = create(width, height, channels, kFloat);
    if (s && pixels)
        std::memcpy(floats_.data(), pixels, floats_.size() * sizeof(float));
    return s;
}

unsigned int MImage::depth(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return type_ == kFloat ? 16u : (type_ == kByte ? 4u : 0u);
}

MImage::MPixelType MImage::pixelType(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return type_;
}

bool MImage::isRGBA(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return true;
}

void MImage::verticalFlip()
{
    std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    for (unsigned y = 0; y < height_ / 2; ++y)
    {
        unsigned other = height_ - 1 - y;
        if (type_ == kByte)
            std::swap_ranges(bytes_.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                             bytes_.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes),
                             bytes_.begin() + static_cast<std::ptrdiff_t>(other * rowBytes));
        else
            std::swap_ranges(floats_.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                             floats_.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes),
                             floats_.begin() + static_cast<std::ptrdiff_t>(other * rowBytes));
    }
}

MStatus MImage::release()
{
    width_ = height_ = 0;
    type_ = kUnknown;
    bytes_.clear();
    floats_.clear();
    return MS::kSuccess;
}
