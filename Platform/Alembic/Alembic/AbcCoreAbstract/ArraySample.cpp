/*
 * Computes the content key of an array sample and allocates samples that own their storage. Both
 * switch on the plain type, because strings are objects in memory and must be flattened or
 * constructed one by one, while other types are handled as raw bytes. An ArraySample never frees
 * its data itself, so ownership rests in the deleter of the returned pointer.
 */
#include "Alembic/AbcCoreAbstract/ArraySample.h"

#include <cstring>
#include <string>

namespace Alembic
{
namespace AbcCoreAbstract
{

ArraySample::Key ArraySample::getKey() const
{
    Key key;
    key.origPOD = dataType_.getPod();
    key.readPOD = dataType_.getPod();
    // Counts plain values, not elements: 10 elements of extent 3 give 30.
    const std::size_t count = size() * dataType_.getExtent();
    if (dataType_.getPod() == Util::kStringPOD)
    {
        std::string bytes;
        const std::string* s = static_cast<const std::string*>(data_);
        for (std::size_t i = 0; i < count; ++i)
        {
            bytes.append(s[i]);
            // The terminator keeps string boundaries in the digest: {"ab", "c"} and {"a", "bc"}
            // would otherwise both hash as "abc".
            bytes.push_back('\0');
        }
        key.numBytes = bytes.size();
        key.digest = Util::MurmurHash3_x64_128(bytes.data(), bytes.size());
    }
    else if (dataType_.getPod() == Util::kWstringPOD)
    {
        std::vector<Util::uint32_t> units;
        const std::wstring* s = static_cast<const std::wstring*>(data_);
        for (std::size_t i = 0; i < count; ++i)
        {
            for (wchar_t c : s[i])
            {
                // Widened to 32 bits because wchar_t differs in size between platforms; the byte
                // count is therefore four per unit, terminators included.
                units.push_back(static_cast<Util::uint32_t>(c));
            }
            units.push_back(0);
        }
        key.numBytes = units.size() * 4;
        key.digest = Util::SampleDigest(units.data(), units.size() * 4, Util::kWstringPOD);
    }
    else
    {
        key.numBytes = count * Util::PODFileBytes(dataType_.getPod());
        key.digest = Util::MurmurHash3_x64_128(data_, static_cast<std::size_t>(key.numBytes));
    }
    return key;
}

namespace
{
// A sample over count values of T, value-initialised, owned by the sample.
template <class T>
ArraySamplePtr OwningSample(std::size_t count, const DataType& dataType, const Dimensions& dimensions)
{
    // At least one value is allocated, so an empty sample still has a non-null data pointer.
    T* values = new T[count ? count : 1]();
    return ArraySamplePtr(new ArraySample(values, dataType, dimensions),
                          [values](ArraySample* p)
                          {
                              // Deleted through the captured T pointer, so string destructors run;
                              // the sample itself holds only a const void pointer.
                              delete[] values;
                              delete p;
                          });
}
} // namespace

ArraySamplePtr AllocateArraySample(const DataType& dataType, const Dimensions& dimensions)
{
    const std::size_t count = dimensions.numPoints() * dataType.getExtent();
    switch (dataType.getPod())
    {
    case Util::kStringPOD:
        return OwningSample<std::string>(count, dataType, dimensions);
    case Util::kWstringPOD:
        return OwningSample<std::wstring>(count, dataType, dimensions);
    default:
    {
        const std::size_t podBytes = Util::PODFileBytes(dataType.getPod());
        if (podBytes == 0)
        {
            ABC_THROW("Cannot allocate an array sample of unknown type " << int(dataType.getPod()));
        }
        // For 10 float32 elements of extent 3 this is 30 * 4 = 120 zeroed bytes.
        return OwningSample<Util::uint8_t>(count * podBytes, dataType, dimensions);
    }
    }
}

} // namespace AbcCoreAbstract
} // namespace Alembic
