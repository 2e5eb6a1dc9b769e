#include "Alembic/AbcGeom/OCurves.h"

namespace Alembic
{
namespace AbcGeom
{

OCurvesSchema::OCurvesSchema(const OCompoundProperty& parent, const std::string& name, const Argument& a0,
                             const Argument& a1, const Argument& a2, const Argument& a3)
    : OGeomBaseSchema<CurvesSchemaInfo>(parent, name, a0, a1, a2, a3)
{
    if (!OSchema<CurvesSchemaInfo>::valid())
    {
        return;
    }
    const uint32_t ts = getTimeSamplingIndex();
    const ErrorHandler::Policy policy = getErrorHandlerPolicy();
    positionsProperty_ = OP3fArrayProperty(*this, "P",
                                           MetaData(
                                               []
                                               {
                                                   MetaData md;
                                                   SetGeometryScope(md, kVertexScope);
                                                   return md;
                                               }()),
                                           ts, policy);
    nVerticesProperty_ = OInt32ArrayProperty(*this, "nVertices", ts, policy);
    basisAndTypeProperty_ = OScalarProperty(*this, "curveBasisAndType", DataType(kUint8POD, 4), ts, policy);
}

void OCurvesSchema::reset()
{
    basisAndTypeProperty_.reset();
    velocitiesProperty_.reset();
    widthsParam_.reset();
    normalsParam_.reset();
    uvsParam_.reset();
    nVerticesProperty_.reset();
    positionsProperty_.reset();
    numSamples_ = 0;
    OGeomBaseSchema<CurvesSchemaInfo>::reset();
}

namespace
{
// Appends sample to an optional member: the member is made (by create) at the first sample that has it, with empty
// samples for the numSamples before; a sample without it repeats the member's previous sample.
template <class MEMBER, class SAMPLE, class CREATE>
void SetOptional(MEMBER& member, const SAMPLE& sample, const SAMPLE& empty, std::size_t numSamples, CREATE create)
{
    if (sample.valid())
    {
        if (!member.valid())
        {
            member = create();
            for (std::size_t i = 0; i < numSamples; ++i)
            {
                member.set(empty);
            }
        }
        member.set(sample);
    }
    else if (member.valid())
    {
        member.setFromPrevious();
    }
}
} // namespace

template <class PARAM>
void OCurvesSchema::setParam(PARAM& param, const typename PARAM::Sample& sample, const char* name)
{
    // Samples before the first one that has this parameter hold no values.
    const typename PARAM::Sample empty(PARAM::Sample::samp_type::emptySample(), sample.getScope());
    SetOptional(param, sample, empty, numSamples_,
                [&]
                {
                    return PARAM(*this, name, sample.isIndexed(), sample.getScope(), 1, getTimeSamplingIndex(),
                                 getErrorHandlerPolicy());
                });
}

void OCurvesSchema::set(const Sample& sample)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OCurvesSchema::set()");
    if (!valid())
    {
        ABC_THROW("OCurvesSchema::set(): invalid schema");
    }
    const bool hasPositions = sample.getPositions().valid();
    if (numSamples_ == 0 && (!hasPositions || !sample.getCurvesNumVertices().valid()))
    {
        ABC_THROW("Sample 0 must have valid data for all curve components (positions and vertex counts)");
    }

    if (hasPositions)
    {
        positionsProperty_.set(sample.getPositions());
    }
    else
    {
        positionsProperty_.setFromPrevious();
    }
    if (sample.getCurvesNumVertices().valid())
    {
        nVerticesProperty_.set(sample.getCurvesNumVertices());
    }
    else
    {
        nVerticesProperty_.setFromPrevious();
    }
    const uint8_t basisAndType[4] = {static_cast<uint8_t>(sample.getType()), static_cast<uint8_t>(sample.getWrap()),
                                     static_cast<uint8_t>(sample.getBasis()), static_cast<uint8_t>(sample.getBasis())};
    basisAndTypeProperty_.set(basisAndType);

    SetOptional(velocitiesProperty_, sample.getVelocities(), V3fArraySample::emptySample(), numSamples_,
                [&]
                { return OV3fArrayProperty(*this, ".velocities", getTimeSamplingIndex(), getErrorHandlerPolicy()); });

    auto writeBounds = [&]()
    {
        if (!sample.getSelfBounds().isEmpty())
        {
            selfBoundsProperty_.set(sample.getSelfBounds());
        }
        else if (hasPositions)
        {
            Box3d bounds;
            bounds.makeEmpty();
            const P3fArraySample& p = sample.getPositions();
            for (std::size_t i = 0; i < p.size(); ++i)
            {
                bounds.extendBy(V3d(p[i].x, p[i].y, p[i].z));
            }
            selfBoundsProperty_.set(bounds);
        }
        else
        {
            selfBoundsProperty_.setFromPrevious();
        }
    };
    // The first sample writes the bounds before the geometry parameters, later ones after them.
    const bool first = numSamples_ == 0;
    if (first)
    {
        writeBounds();
    }
    setParam(uvsParam_, sample.getUVs(), "uv");
    setParam(normalsParam_, sample.getNormals(), "N");
    setParam(widthsParam_, sample.getWidths(), "width");
    if (!first)
    {
        writeBounds();
    }
    ++numSamples_;
    ALEMBIC_ABC_SAFE_CALL_END();
}

void OCurvesSchema::setFromPrevious()
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OCurvesSchema::setFromPrevious()");
    if (numSamples_ == 0)
    {
        ABC_THROW("OCurvesSchema::setFromPrevious(): there is no previous sample");
    }
    positionsProperty_.setFromPrevious();
    nVerticesProperty_.setFromPrevious();
    basisAndTypeProperty_.setFromPrevious();
    auto repeat = [](auto& optional)
    {
        if (optional.valid())
        {
            optional.setFromPrevious();
        }
    };
    repeat(velocitiesProperty_);
    repeat(uvsParam_);
    repeat(normalsParam_);
    repeat(widthsParam_);
    selfBoundsProperty_.setFromPrevious();
    ++numSamples_;
    ALEMBIC_ABC_SAFE_CALL_END();
}

void OCurvesSchema::setTimeSampling(uint32_t index)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OCurvesSchema::setTimeSampling()");
    timeSamplingIndex_ = index;
    positionsProperty_.setTimeSampling(index);
    nVerticesProperty_.setTimeSampling(index);
    basisAndTypeProperty_.setTimeSampling(index);
    selfBoundsProperty_.setTimeSampling(index);
    auto resample = [index](auto& optional)
    {
        if (optional.valid())
        {
            optional.setTimeSampling(index);
        }
    };
    resample(velocitiesProperty_);
    resample(uvsParam_);
    resample(normalsParam_);
    resample(widthsParam_);
    ALEMBIC_ABC_SAFE_CALL_END();
}

void OCurvesSchema::setTimeSampling(const TimeSamplingPtr& timeSampling)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OCurvesSchema::setTimeSampling()");
    if (timeSampling && getPtr())
    {
        setTimeSampling(getPtr()->getArchive()->addTimeSampling(*timeSampling));
    }
    ALEMBIC_ABC_SAFE_CALL_END();
}

} // namespace AbcGeom
} // namespace Alembic
