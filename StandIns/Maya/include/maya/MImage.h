// An image in memory: 8-bit or float RGBA pixels, read from and written to files. Row 0 is the first row stored
// in the file (the top row of common formats).
#pragma once

#include <vector>

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MImage
{
public:
    enum MPixelType
    {
        kUnknown,
        kByte,
        kFloat
    };

    MImage();
    ~MImage();
    MImage(const MImage& other);
    MImage& operator=(const MImage& other);

    MStatus create(unsigned int width, unsigned int height, unsigned int channels = 4, MPixelType type = kByte);
    /// Reads PNG, JPEG, BMP, TGA and the other formats Qt reads. Fails with kFailure and a message, leaving the
    /// image empty, for a missing or unreadable file.
    MStatus readFromFile(MString pathname, MPixelType type = kByte);
    MStatus readFromTextureNode(const MObject& fileTextureNode, MPixelType type = kByte);
    MStatus writeToFile(MString pathname, MString outputFormat = "png") const;
    MStatus getSize(unsigned int& width, unsigned int& height) const;
    MStatus resize(int width, int height, bool preserveAspectRatio = true);
    /// Pixel memory: width * height * 4 values, RGBA, row after row. Null for an empty image or the other type.
    unsigned char* pixels() const;
    float* floatPixels() const;
    MStatus setPixels(unsigned char* pixels, unsigned int width, unsigned int height);
    MStatus setFloatPixels(float* pixels, unsigned int width, unsigned int height, unsigned int channels = 4);
    unsigned int depth(MStatus* status = nullptr) const;
    MPixelType pixelType(MStatus* status = nullptr) const;
    bool isRGBA(MStatus* status = nullptr) const;
    void verticalFlip();
    MStatus release();

private:
    unsigned int width_ = 0;
    unsigned int height_ = 0;
    MPixelType type_ = kUnknown;
    mutable std::vector<unsigned char> bytes_;
    mutable std::vector<float> floats_;
};
