#include "Plugins/Prisk/Private/ContactTransfer.h"
#include "Plugins/Prisk/Private/SolidMaterialPallette.h"

#include "Tests/Support/CheckRecorder.h"

#include "Geometry/Native/SurfaceBitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace PaletteAndTransferTests
{

using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
using Zantiv::Testing::CheckRecorder;

IMaterial* FakeMaterial(std::uintptr_t value)
{
    return reinterpret_cast<IMaterial*>(value * 16);
}

TEST(SolidMaterialPallette, MaterialsGetConsecutiveIndices)
{
    SolidMaterialPallette palette;
    EXPECT_EQ(palette.GetMaterialCount(), 0);
    EXPECT_EQ(palette.GetMaterial(0), nullptr);
    EXPECT_EQ(palette.AddMaterial(FakeMaterial(1)), 0);
    EXPECT_EQ(palette.AddMaterial(FakeMaterial(2)), 1);
    EXPECT_EQ(palette.AddMaterial(FakeMaterial(1)), 2);
    EXPECT_EQ(palette.GetMaterialCount(), 3);
    EXPECT_EQ(palette.GetMaterial(1), FakeMaterial(2));
    EXPECT_EQ(palette.GetMaterial(2), FakeMaterial(1));
    EXPECT_EQ(palette.GetMaterial(3), nullptr);
}

TEST(SolidMaterialPallette, A256thMaterialIsRefused)
{
    SolidMaterialPallette palette;
    for (int k = 0; k < 255; ++k)
    {
        EXPECT_EQ(palette.AddMaterial(FakeMaterial(static_cast<std::uintptr_t>(k + 1))), k);
    }
    CheckRecorder checks;
    EXPECT_EQ(palette.AddMaterial(FakeMaterial(999)), 255);
    EXPECT_EQ(checks.Count(), 1u);
    EXPECT_EQ(palette.GetMaterialCount(), 255);
    EXPECT_EQ(palette.GetMaterial(254), FakeMaterial(255));
    EXPECT_EQ(palette.GetMaterial(255), nullptr);
}

TEST(ContactTransfer, DescriptorNamesItsMaps)
{
    ContactTransfer::Descriptor descriptor;
    std::vector<std::int32_t> inputs = {42};
    std::vector<std::int32_t> outputs;
    descriptor.GetInputMapTypes(inputs);
    descriptor.GetOutputMapTypes(outputs);
    EXPECT_EQ(inputs, (std::vector<std::int32_t>{42, 5, 1, 4, 3, 2, 9}));
    EXPECT_EQ(outputs, (std::vector<std::int32_t>{1, 4}));
    std::unique_ptr<IMaterialProcessor> processor(descriptor.CreateMaterialProcessor());
    EXPECT_NE(dynamic_cast<ContactTransfer*>(processor.get()), nullptr);
}

struct ContactMaps
{
    ContactMaps(std::uint32_t width, std::uint32_t height, std::uint32_t outputWidth, std::uint32_t outputHeight)
    {
        contacts.Initialize(width, height, 2, nullptr);
        transferred.Initialize(outputWidth, outputHeight, 2, nullptr);
        ids.Initialize(outputWidth, outputHeight, 1, nullptr);
    }

    void Run(ContactTransfer& transfer)
    {
        const IMap* inputs[6] = {nullptr, nullptr, nullptr, &contacts, nullptr, nullptr};
        IMap* outputs[2] = {&transferred, &ids};
        transfer.Process(0.0, inputs, outputs, nullptr);
    }

    void SetContact(std::int32_t column, std::int32_t row, std::int32_t id, std::int32_t extra)
    {
        const std::int32_t pixel[2] = {column, row};
        const std::int32_t tuple[2] = {id, extra};
        contacts.SetValue(contacts.GetTextureCoordinate(pixel), tuple);
    }

    SurfaceBitmap<std::int32_t> contacts;
    SurfaceBitmap<std::int32_t> transferred;
    SurfaceBitmap<std::int32_t> ids;
};

TEST(ContactTransfer, ContactTexelsAccumulateInTheOutputs)
{
    ContactTransfer transfer;
    ContactMaps maps(4, 3, 4, 3);
    maps.SetContact(1, 0, 7, 70);
    maps.Run(transfer);
    maps.contacts.Clear();
    maps.SetContact(3, 2, 9, 90);
    maps.Run(transfer);

    std::vector<std::int32_t> expectedIds(12, 0);
    expectedIds[1] = 7;
    expectedIds[11] = 9;
    EXPECT_EQ(maps.ids.GetValues(), expectedIds);
    EXPECT_EQ(maps.transferred.GetValues()[2], 7);
    EXPECT_EQ(maps.transferred.GetValues()[3], 70);
    EXPECT_EQ(maps.transferred.GetValues()[23], 90);
}

TEST(ContactTransfer, OutputsOfAnotherResolutionUseTheirOwnLookup)
{
    ContactTransfer transfer;
    ContactMaps maps(3, 3, 5, 5);
    maps.SetContact(1, 1, 4, 0);
    maps.SetContact(2, 2, 5, 0);
    maps.Run(transfer);
    // (0.5, 0.5) is texel (2, 2) of the 5 × 5 outputs, (1, 1) its last texel.
    EXPECT_EQ(maps.ids.GetValues()[12], 4);
    EXPECT_EQ(maps.ids.GetValues()[24], 5);
}

TEST(ContactTransfer, MapsItCannotAddressAreRefused)
{
    ContactTransfer transfer;
    for (const auto& [width, height] : {std::pair{1u, 3u}, std::pair{3u, 1u}, std::pair{0u, 0u}})
    {
        ContactMaps maps(width, height, 3, 3);
        maps.contacts.GetValues().assign(maps.contacts.GetValues().size(), 1);
        CheckRecorder checks;
        maps.Run(transfer);
        EXPECT_EQ(checks.Count(), 1u);
        EXPECT_EQ(maps.ids.GetValues(), std::vector<std::int32_t>(9, 0));
    }

    ContactMaps maps(3, 3, 3, 3);
    SurfaceBitmap<float> floats;
    floats.Initialize(3, 3, 1, nullptr);
    const IMap* inputs[6] = {nullptr, nullptr, nullptr, &floats, nullptr, nullptr};
    IMap* outputs[2] = {&maps.transferred, &maps.ids};
    IMap* wideIds[2] = {&maps.transferred, &maps.transferred};
    CheckRecorder checks;
    transfer.Process(0.0, inputs, outputs, nullptr);
    transfer.Process(0.0, nullptr, outputs, nullptr);
    const IMap* good[6] = {nullptr, nullptr, nullptr, &maps.contacts, nullptr, nullptr};
    transfer.Process(0.0, good, wideIds, nullptr);
    EXPECT_EQ(checks.Count(), 3u);
}

} // namespace PaletteAndTransferTests
