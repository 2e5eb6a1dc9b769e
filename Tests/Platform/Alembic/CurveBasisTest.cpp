// The curve type, wrap and basis bytes of curves samples: every value the format names reads back, and a value
// outside its enumeration refuses the sample with a clear error (the sanitizer build runs this).
#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "TestFiles.h"

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace CurveBasisTest
{

// Where the worked example stores its curveBasisAndType bytes (type, wrap, basis, basis).
const std::size_t kBasisAndTypeOffset = 0xc0;

std::string WriteWithBytes(const ScratchFolder& folder, std::uint8_t type, std::uint8_t wrap, std::uint8_t basis)
{
    std::vector<std::uint8_t> bytes = ReadBytes(DataFile("worked_example.abc"));
    const std::uint8_t stored[4] = {1, 0, 0, 0};
    EXPECT_TRUE(std::equal(stored, stored + 4, bytes.begin() + kBasisAndTypeOffset));
    bytes[kBasisAndTypeOffset] = type;
    bytes[kBasisAndTypeOffset + 1] = wrap;
    bytes[kBasisAndTypeOffset + 2] = basis;
    bytes[kBasisAndTypeOffset + 3] = basis;
    const std::string path = folder.File("basis.abc");
    WriteBytes(path, bytes);
    return path;
}

TEST(AlembicCurveBasis, EveryKnownValueReadsBack)
{
    ScratchFolder folder;
    for (int type = kCubic; type <= kVariableOrder; ++type)
    {
        for (int wrap = kNonPeriodic; wrap <= kPeriodic; ++wrap)
        {
            for (int basis = kNoBasis; basis <= kPowerBasis; ++basis)
            {
                const std::string path =
                    WriteWithBytes(folder, std::uint8_t(type), std::uint8_t(wrap), std::uint8_t(basis));
                IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
                ICurves curves(archive.getTop(), "curves");
                const ICurvesSchema::Sample sample = curves.getSchema().getValue();
                ASSERT_TRUE(sample.valid());
                EXPECT_EQ(sample.getType(), type);
                EXPECT_EQ(sample.getWrap(), wrap);
                EXPECT_EQ(sample.getBasis(), basis);
            }
        }
    }
}

TEST(AlembicCurveBasis, ValuesOutsideTheirEnumerationRefuseTheSample)
{
    const struct
    {
        std::uint8_t type, wrap, basis;
        const char* message;
    } cases[] = {
        {255, 0, 2, "holds curve type 255, which is none of 0 cubic, 1 linear, 2 variable order"},
        {3, 0, 2, "holds curve type 3"},
        {1, 2, 2, "holds wrap 2, which is none of 0 non-periodic, 1 periodic"},
        {1, 0, 6, "holds basis 6"},
        {1, 0, 255, "holds basis 255"},
    };
    ScratchFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const std::string path = WriteWithBytes(folder, c.type, c.wrap, c.basis);
        IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
        ICurves curves(archive.getTop(), "curves");
        ASSERT_TRUE(curves.valid());
        try
        {
            curves.getSchema().getValue();
            ADD_FAILURE() << "the sample was read";
        }
        catch (const Alembic::Util::Exception& e)
        {
            EXPECT_NE(std::string(e.what()).find(std::string("curveBasisAndType sample 0 of \"/curves\" ") + c.message),
                      std::string::npos)
                << e.what();
        }

        // Under the quiet policy the sample is empty and the reason is logged.
        ICurves quiet(archive.getTop(), "curves", ErrorHandler::kQuietNoopPolicy);
        EXPECT_FALSE(quiet.getSchema().getValue().valid());
        EXPECT_NE(quiet.getSchema().getErrorHandler().getErrorLog().find("curveBasisAndType"), std::string::npos);
    }
}

} // namespace CurveBasisTest
