/*
 * Makes calls on the writing and reading wrappers fail and compares the complete error text.
 * Nearly all wrappers use the quiet policy, so a failure goes into the wrapper's own log and the
 * test carries on to the next one. After the calls, a table pairs the logs with texts built by
 * Logged, and ExpectLogs compares them. Several messages contain counts of properties, children or
 * samples, so adding or removing a setup step changes the expected texts.
 */
#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "TestFiles.h"

namespace ErrorMessageTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace
{
// Failures are recorded without throwing and without printing, which lets one test collect many of
// them.
const ErrorHandler::Policy kQuiet = ErrorHandler::kQuietNoopPolicy;

// What the error handler records for an exception in a call.
std::string Logged(const std::string& context, const std::string& message)
{
    // The result has three lines: the call, the fixed "ERROR: EXCEPTION:" line and the message.
    // For a bad child index they are "OObject::getChildHeader()", "ERROR: EXCEPTION:" and "Child
    // index 5 is out of range (0 children)".
    return context + "\nERROR: EXCEPTION:\n" + message;
}

// One row of the comparison table.
struct Case
{
    // Shown when the comparison fails, to tell the rows apart.
    std::string what;
    // Taken from the wrapper's handler when the table is built, so the failing call has to come
    // before the table.
    std::string log;
    std::string expected;
};

// Uses EXPECT, so one wrong message does not hide the rows after it.
void ExpectLogs(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.log, c.expected) << c.what;
    }
}
} // namespace

// Every wrapper names the call that failed and why, in its error log (the no-op policies) or its exception.
TEST(AlembicErrorMessages, WritingWrappersNameTheCallAndTheCause)
{
    ScratchFolder folder;
    // No policy is given for the archive, so an error in the setup throws and ends the test.
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), folder.File("errors.abc"));
    OCompoundProperty props = archive.getTop().getProperties();
    // Takes the name "first", which the usedName case below collides with, and is the first of the
    // three properties counted later.
    OInt32Property(props, "first").set(1);
    // Default constructed, so there is no writer behind it.
    const OCompoundProperty invalidParent;
    const DataType int32(kInt32POD);

    OArrayProperty arrayInInvalid(invalidParent, "a", int32, kQuiet);
    OScalarProperty scalarInInvalid(invalidParent, "s", int32, kQuiet);
    OCompoundProperty compoundInInvalid(invalidParent, "c", kQuiet);
    OObject childOfInvalid(OObject(), "o", kQuiet);
    // The number is taken as a time sampling index. The archive has only the default sampling at
    // index 0, so 7 is refused and no property is created.
    OArrayProperty badSampling(props, "badSampling", int32, 7u, kQuiet);
    OScalarProperty usedName(props, "first", int32, kQuiet);

    // Wrapping a null writer is not an error in itself: the expected log holds only the entry from
    // the call that follows.
    OArrayProperty nullArray(Alembic::AbcCoreAbstract::ArrayPropertyWriterPtr(), kWrapExisting, kQuiet);
    // The sample only points at the vector's data; the temporary lives until the end of the
    // statement, which is long enough for the call.
    nullArray.set(Int32ArraySample(std::vector<int32_t>{1}));
    // A new wrapper for each failing call keeps one entry per log, so the log can be compared as a
    // whole.
    OArrayProperty nullArrayRepeat(Alembic::AbcCoreAbstract::ArrayPropertyWriterPtr(), kWrapExisting, kQuiet);
    nullArrayRepeat.setFromPrevious();
    OScalarProperty nullScalar(Alembic::AbcCoreAbstract::ScalarPropertyWriterPtr(), kWrapExisting, kQuiet);
    const int32_t one = 1;
    nullScalar.set(&one);
    OScalarProperty nullScalarRepeat(Alembic::AbcCoreAbstract::ScalarPropertyWriterPtr(), kWrapExisting, kQuiet);
    nullScalarRepeat.setFromPrevious();

    // This property is created properly. Only the repeat fails, because no sample has been set
    // that could be repeated.
    OFloatArrayProperty noPrevious(props, "noPrevious", kQuiet);
    noPrevious.setFromPrevious();
    OFloatArrayProperty badIndex(props, "badIndex", kQuiet);
    // The property itself stays valid and in the archive; only the change of sampling is refused.
    badIndex.setTimeSampling(9u);
    // props has the throwing default policy, so the same writer is wrapped again with the quiet
    // one.
    OCompoundProperty quietProps(props.getPtr(), kWrapExisting, kQuiet);
    // The message reports 3 properties: "first", "noPrevious" and "badIndex". The refused
    // "badSampling" and the second "first" were not added.
    quietProps.getPropertyHeader(99);
    OObject quietTop(archive.getTop().getPtr(), kWrapExisting, kQuiet);
    // The only attempt to create an object had an invalid parent, so the top still has 0 children.
    quietTop.getChildHeader(5);

    // The wrappers are all still alive here, as the logs are read from their handlers.
    ExpectLogs({
        {"array in an invalid parent", arrayInInvalid.getErrorHandler().getErrorLog(),
         Logged("OArrayProperty::OArrayProperty()", "Cannot create array property \"a\" in an invalid parent")},
        {"scalar in an invalid parent", scalarInInvalid.getErrorHandler().getErrorLog(),
         Logged("OScalarProperty::OScalarProperty()", "Cannot create scalar property \"s\" in an invalid parent")},
        {"compound in an invalid parent", compoundInInvalid.getErrorHandler().getErrorLog(),
         Logged("OCompoundProperty::OCompoundProperty()",
                "Cannot create compound property \"c\" in an invalid parent")},
        {"object under an invalid parent", childOfInvalid.getErrorHandler().getErrorLog(),
         Logged("OObject::OObject()", "Cannot create object \"o\" under an invalid parent")},
        {"bad time sampling", badSampling.getErrorHandler().getErrorLog(),
         Logged("OArrayProperty::OArrayProperty()",
                "Property \"badSampling\" uses time sampling index 7, but the archive has 1")},
        {"used name", usedName.getErrorHandler().getErrorLog(),
         Logged("OScalarProperty::OScalarProperty()", "A property named \"first\" already exists")},
        {"set on a null array", nullArray.getErrorHandler().getErrorLog(),
         Logged("OArrayProperty::set()", "OArrayProperty::set(): invalid property")},
        {"repeat on a null array", nullArrayRepeat.getErrorHandler().getErrorLog(),
         Logged("OArrayProperty::setFromPrevious()", "OArrayProperty::setFromPrevious(): invalid property")},
        {"set on a null scalar", nullScalar.getErrorHandler().getErrorLog(),
         Logged("OScalarProperty::set()", "OScalarProperty::set(): invalid property")},
        {"repeat on a null scalar", nullScalarRepeat.getErrorHandler().getErrorLog(),
         Logged("OScalarProperty::setFromPrevious()", "OScalarProperty::setFromPrevious(): invalid property")},
        {"repeat without a sample", noPrevious.getErrorHandler().getErrorLog(),
         Logged("OArrayProperty::setFromPrevious()",
                "Cannot repeat the previous sample: the property has no sample yet")},
        {"bad time sampling index", badIndex.getErrorHandler().getErrorLog(),
         Logged("OArrayProperty::setTimeSampling()", "Invalid time sampling index 9 (the archive has 1)")},
        {"property header index", quietProps.getErrorHandler().getErrorLog(),
         Logged("OCompoundProperty::getPropertyHeader()", "Property index 99 is out of range (3 properties)")},
        {"child header index", quietTop.getErrorHandler().getErrorLog(),
         Logged("OObject::getChildHeader()", "Child index 5 is out of range (0 children)")},
    });

    // Under the throw policy the same text is the exception's.
    OArrayProperty throwing{Alembic::AbcCoreAbstract::ArrayPropertyWriterPtr()};
    try
    {
        // This wrapper was made without a policy, so the throwing default applies.
        throwing.setFromPrevious();
        // Reached only when nothing is thrown; without it the test would pass in that case.
        ADD_FAILURE() << "no exception";
    }
    catch (const Alembic::Util::Exception& e)
    {
        // The exception's text includes the call and the "ERROR: EXCEPTION:" line, not just the
        // message.
        EXPECT_EQ(std::string(e.what()),
                  Logged("OArrayProperty::setFromPrevious()", "OArrayProperty::setFromPrevious(): invalid property"));
    }
}

TEST(AlembicErrorMessages, ReadingWrappersNameTheCallAndTheCause)
{
    ScratchFolder folder;
    const std::string path = folder.File("errors.abc");
    {
        // The archive and its properties are released at the end of the block, so the file is
        // complete before it is read.
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OCompoundProperty props = archive.getTop().getProperties();
        // Two properties, an array and a scalar, with one sample each. The index errors below
        // quote these counts.
        OFloatArrayProperty(props, "floats").set(std::vector<float>{1.0f});
        OInt32Property(props, "int").set(3);
    }
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ICompoundProperty props = archive.getTop().getProperties();
    const ICompoundProperty invalidParent;

    IArrayProperty missingArray(props, "absent", kQuiet);
    IScalarProperty missingScalar(props, "absent", kQuiet);
    ICompoundProperty missingCompound(props, "absent", kQuiet);
    IArrayProperty arrayOfInvalid(invalidParent, "a", kQuiet);
    IScalarProperty scalarOfInvalid(invalidParent, "s", kQuiet);
    ICompoundProperty compoundOfInvalid(invalidParent, "c", kQuiet);
    // "int" exists, but as a scalar. An array wrapper looks only for array properties, so the
    // message is the same as for a missing name.
    IArrayProperty scalarAsArray(props, "int", kQuiet);
    // "floats" is an array, so the lookup by kind succeeds and the typed wrapper then refuses the
    // element type. That is why the error names ITypedArrayProperty.
    IInt32ArrayProperty wrongType(props, "floats", kQuiet);
    // Here the kind is already wrong, so the error comes from IScalarProperty and the element type
    // plays no part.
    IInt32Property wrongScalarType(props, "floats", kQuiet);

    IArrayProperty nullArray(Alembic::AbcCoreAbstract::ArrayPropertyReaderPtr(), kWrapExisting, kQuiet);
    // Passed to two failing get calls, here and with a bad index further down, and checked at the
    // end of the test.
    ArraySamplePtr sample;
    nullArray.get(sample);
    IArrayProperty nullArrayKey(Alembic::AbcCoreAbstract::ArrayPropertyReaderPtr(), kWrapExisting, kQuiet);
    ArraySampleKey key;
    nullArrayKey.getKey(key);
    IArrayProperty nullArrayDims(Alembic::AbcCoreAbstract::ArrayPropertyReaderPtr(), kWrapExisting, kQuiet);
    Dimensions dims;
    nullArrayDims.getDimensions(dims);
    IScalarProperty nullScalar(Alembic::AbcCoreAbstract::ScalarPropertyReaderPtr(), kWrapExisting, kQuiet);
    int32_t value = 0;
    nullScalar.get(&value);
    IScalarProperty nullScalarKey(Alembic::AbcCoreAbstract::ScalarPropertyReaderPtr(), kWrapExisting, kQuiet);
    nullScalarKey.getKey(key);

    IArrayProperty badSample(props, "floats", kQuiet);
    // The cast selects the constructor that takes an index; a plain integer would convert equally
    // well to a time. With one sample, only index 0 is valid.
    badSample.get(sample, ISampleSelector(index_t(4)));
    IScalarProperty badScalarSample(props, "int", kQuiet);
    badScalarSample.get(&value, ISampleSelector(index_t(2)));
    ICompoundProperty quietProps(props.getPtr(), kWrapExisting, kQuiet);
    // Valid indices are 0 and 1, for "floats" and "int".
    quietProps.getPropertyHeader(7);
    IObject quietTop(archive.getTop().getPtr(), kWrapExisting, kQuiet);
    // No objects were written, so even index 0 would be out of range.
    quietTop.getChildHeader(3);
    // Nothing creates this file in the scratch folder, so the message ends with the system's text
    // for a missing file.
    IArchive missingFile(Alembic::AbcCoreOgawa::ReadArchive(), folder.File("missing.abc"), kQuiet);

    ExpectLogs({
        {"missing array", missingArray.getErrorHandler().getErrorLog(),
         Logged("IArrayProperty::IArrayProperty()", "Nonexistent array property: absent")},
        {"missing scalar", missingScalar.getErrorHandler().getErrorLog(),
         Logged("IScalarProperty::IScalarProperty()", "Nonexistent scalar property: absent")},
        {"missing compound", missingCompound.getErrorHandler().getErrorLog(),
         Logged("ICompoundProperty::ICompoundProperty()", "Nonexistent compound property: absent")},
        {"array of an invalid parent", arrayOfInvalid.getErrorHandler().getErrorLog(),
         Logged("IArrayProperty::IArrayProperty()", "Cannot open array property \"a\" of an invalid parent")},
        {"scalar of an invalid parent", scalarOfInvalid.getErrorHandler().getErrorLog(),
         Logged("IScalarProperty::IScalarProperty()", "Cannot open scalar property \"s\" of an invalid parent")},
        {"compound of an invalid parent", compoundOfInvalid.getErrorHandler().getErrorLog(),
         Logged("ICompoundProperty::ICompoundProperty()", "Cannot open compound property \"c\" of an invalid parent")},
        {"scalar opened as array", scalarAsArray.getErrorHandler().getErrorLog(),
         Logged("IArrayProperty::IArrayProperty()", "Nonexistent array property: int")},
        {"typed array of another type", wrongType.getErrorHandler().getErrorLog(),
         Logged("ITypedArrayProperty::ITypedArrayProperty()",
                "Incorrect match of header datatype for property: floats")},
        {"typed scalar of an array", wrongScalarType.getErrorHandler().getErrorLog(),
         Logged("IScalarProperty::IScalarProperty()", "Nonexistent scalar property: floats")},
        {"get on a null array", nullArray.getErrorHandler().getErrorLog(),
         Logged("IArrayProperty::get()", "IArrayProperty::get(): invalid property")},
        {"key of a null array", nullArrayKey.getErrorHandler().getErrorLog(),
         Logged("IArrayProperty::getKey()", "IArrayProperty::getKey(): invalid property")},
        {"dimensions of a null array", nullArrayDims.getErrorHandler().getErrorLog(),
         Logged("IArrayProperty::getDimensions()", "IArrayProperty::getDimensions(): invalid property")},
        {"get on a null scalar", nullScalar.getErrorHandler().getErrorLog(),
         Logged("IScalarProperty::get()", "IScalarProperty::get(): invalid property")},
        {"key of a null scalar", nullScalarKey.getErrorHandler().getErrorLog(),
         Logged("IScalarProperty::getKey()", "IScalarProperty::getKey(): invalid property")},
        {"array sample index", badSample.getErrorHandler().getErrorLog(),
         Logged("IArrayProperty::get()", "Invalid sample index 4 for array property \"floats\" with 1 samples")},
        {"scalar sample index", badScalarSample.getErrorHandler().getErrorLog(),
         Logged("IScalarProperty::get()", "Invalid sample index 2 for scalar property \"int\" with 1 samples")},
        {"property header index", quietProps.getErrorHandler().getErrorLog(),
         Logged("ICompoundProperty::getPropertyHeader()", "Property index 7 is out of range (2 properties)")},
        {"child header index", quietTop.getErrorHandler().getErrorLog(),
         Logged("IObject::getChildHeader()", "Child index 3 is out of range (0 children)")},
        {"missing file", missingFile.getErrorHandler().getErrorLog(),
         Logged("IArchive::IArchive()",
                "Could not open Alembic file \"" + folder.File("missing.abc") + "\": No such file or directory")},
    });
    // Neither failed get may leave a sample behind.
    EXPECT_FALSE(sample);
}

} // namespace ErrorMessageTest
