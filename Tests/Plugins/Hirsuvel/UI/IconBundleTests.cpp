// The icon bundle: every image the widgets and the stack view name is in it, as a picture of its own.
#include "Plugins/Hirsuvel/UI/UIResources.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace IconBundleTests
{

TEST(IconBundle, HoldsTheFiftyThreeNamedPicturesEachDrawnDifferently)
{
    UITestSupport::WidgetApplication();
    Zantiv::Plugins::Hirsuvel::InitializeUIResources();
    const QStringList names = QDir(":icons").entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names.size(), 53);
    for (const char* expected : {"Groom.png", "Operator_On.png", "Operator_Off.png", "ShowEndResultOn.png",
                                 "ShowEndResultOff.png", "GrayGearWithOutline.png", "MayaNucleus.png",
                                 "HirsuvelCurl.png", "HirsuvelZuvoPhysics.png", "HirsuvelLogo.png"})
    {
        EXPECT_TRUE(names.contains(expected)) << expected;
    }
    QSet<QByteArray> pictures;
    for (const QString& name : names)
    {
        const QImage image(":icons/" + name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_TRUE(UITestSupport::HasSeveralColours(image)) << name.toStdString();
        const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
        pictures.insert(QByteArray(reinterpret_cast<const char*>(pixels.constBits()), int(pixels.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), names.size()) << "no two icons are the same picture";
}

} // namespace IconBundleTests
