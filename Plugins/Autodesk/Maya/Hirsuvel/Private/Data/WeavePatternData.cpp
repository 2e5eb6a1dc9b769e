// Weave patterns as Maya data.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/WeavePatternData.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const MString WeavePatternData::TypeName("WeavePatternData");

void* WeavePatternData::Create()
{
    return new WeavePatternData();
}

WeavePatternData::~WeavePatternData() = default;

MStatus WeavePatternData::readBinary(std::istream&, unsigned)
{
    return MS::kSuccess;
}

MStatus WeavePatternData::writeASCII(std::ostream&)
{
    return MS::kSuccess;
}

MStatus WeavePatternData::writeBinary(std::ostream&)
{
    return MS::kSuccess;
}

void WeavePatternData::copy(const MPxData& source)
{
    if (const auto* other = dynamic_cast<const WeavePatternData*>(&source))
    {
        pattern_ = other->pattern_;
    }
}

MTypeId WeavePatternData::typeId() const
{
    return GetMTypeId<WeavePatternData>();
}

MString WeavePatternData::name() const
{
    return TypeName;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
