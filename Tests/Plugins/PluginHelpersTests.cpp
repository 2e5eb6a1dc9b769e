// Groom thumbnails between pixmaps and Base64 PNG text (offscreen Qt), a groom file without a thumbnail, and the
// display scaling that falls back to 1.
#include "Plugins/Hirsuvel/Private/PluginHelpers.h"
#include "Tests/Support/ScratchFolder.h"

#include "Core/Template.h"
#include "NativeTools/StringTools.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace PluginHelpersTests
{
using namespace Zantiv::Plugins;

class ThumbnailTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance() == nullptr)
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "PluginHelpersTests";
            static char* argv[] = {name, nullptr};
            application_ = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    /// The application goes before the process's static objects do.
    static void TearDownTestSuite() { application_.reset(); }
    std::wstring WriteGroom(const std::string& thumbnail) const
    {
        const std::string path = scratch_.File("groom.xml");
        std::ofstream(path) << "<Groom><Thumbnail>" << thumbnail << "</Thumbnail></Groom>";
        return Zantiv::ToWideString(path);
    }
    static std::unique_ptr<QGuiApplication> application_;
    Zantiv::Testing::ScratchFolder scratch_{"thumbnails"};
};
std::unique_ptr<QGuiApplication> ThumbnailTest::application_;

TEST_F(ThumbnailTest, APixmapSurvivesTheRoundTripThroughAGroomFile)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    image.setPixel(3, 1, qRgb(0, 0, 255));
    Zantiv::Core::Template groomTemplate;
    PixmapToPngBase64(groomTemplate, QPixmap::fromImage(image));
    ASSERT_FALSE(groomTemplate.GetThumbnailPngBase64().empty());

    const QPixmap loaded = LoadThumbnailPixmap(WriteGroom(groomTemplate.GetThumbnailPngBase64()), "Groom");
    ASSERT_FALSE(loaded.isNull());
    const QImage back = loaded.toImage();
    EXPECT_EQ(back.size(), QSize(4, 2));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(3, 1), qRgb(0, 0, 255));
}

TEST_F(ThumbnailTest, NoThumbnailOrNoImageGivesANullPixmap)
{
    EXPECT_TRUE(LoadThumbnailPixmap(WriteGroom(""), "Groom").isNull());
    EXPECT_TRUE(LoadThumbnailPixmap(WriteGroom("bm90IGFuIGltYWdl"), "Groom").isNull());
    Zantiv::Core::Template groomTemplate;
    PixmapToPngBase64(groomTemplate, QPixmap());
    EXPECT_TRUE(groomTemplate.GetThumbnailPngBase64().empty());
}

TEST_F(ThumbnailTest, DisplayScalingIsPositive)
{
    EXPECT_GT(GetDpiScalingFactor(nullptr), 0.0f);
}

} // namespace PluginHelpersTests
