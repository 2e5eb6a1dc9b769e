/*
 * Opens a curves schema and reads its samples. Construction opens the required members first and
 * the optional ones after, and a failure leaves the schema reset. A read picks one index from the
 * positions' sampling and clamps it for the other properties, which may hold fewer samples.
 * Helpers throw on bad data, and the public entry points turn that into the schema's error policy.
 */
#include "Alembic/AbcGeom/ICurves.h"

namespace Alembic
{
namespace AbcGeom
{

namespace
{
// Keeps an index inside a property's own sample count: index 5 with 3 samples gives 2, and with 1
// sample gives 0. Zero samples also give 0, so callers for which an empty property is acceptable
// test the count first.
index_t Clamped(index_t index, std::size_t numSamples)
{
    return numSamples == 0 ? index_t(0) : std::min<index_t>(index, index_t(numSamples) - 1);
}

// Reads a sample through the reader itself, so that errors reach the caller's error handling.
template <class TRAITS>
Util::shared_ptr<TypedArraySample<TRAITS>> ReadTypedArray(const ITypedArrayProperty<TRAITS>& property, index_t index)
{
    ArraySamplePtr untyped;
    property.getPtr()->getSample(index, untyped);
    return ShareTypedSample<TRAITS>(untyped);
}

} // namespace

ICurvesSchema::ICurvesSchema(const ICompoundProperty& parent, const std::string& name, const Argument& a0,
                             const Argument& a1)
    : IGeomBaseSchema<CurvesSchemaInfo>(parent, name, a0, a1)
{
    // The base constructor has already used these arguments; they are combined again here only to
    // get the matching mode for init.
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
    ALEMBIC_ABC_SAFE_CALL_BEGIN("ICurvesSchema::ICurvesSchema()");
    if (property_)
    {
        // Skipped when the base class could not open the compound, since there is nothing to open
        // members from.
        init(args.getSchemaInterpMatching());
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

void ICurvesSchema::init(SchemaInterpMatching matching)
{
    // The required members are opened under the throw policy so that a missing one fails the schema as a whole
    // (under the schema's own policy); afterwards they report under the schema's policy.
    const ErrorHandler::Policy own = getErrorHandlerPolicy();
    getErrorHandler().setPolicy(ErrorHandler::kThrowPolicy);
    initBase(matching);
    positionsProperty_ = IP3fArrayProperty(*this, "P", ErrorHandler::kThrowPolicy, kNoMatching);
    nVerticesProperty_ = IInt32ArrayProperty(*this, "nVertices", ErrorHandler::kThrowPolicy, kNoMatching);
    basisAndTypeProperty_ = IScalarProperty(*this, "curveBasisAndType", ErrorHandler::kThrowPolicy);
    getErrorHandler().setPolicy(own);
    if (basisAndTypeProperty_.getDataType() != DataType(kUint8POD, 4))
    {
        // The size must be settled here because readBasisAndType reads into a fixed four-byte
        // buffer.
        ABC_THROW("curveBasisAndType of \"" << getObject().getFullName() << "\" is not four bytes");
    }
    // Each member was given the throw policy when it was opened, including those from initBase, so
    // restoring the schema's handler alone would not change them.
    positionsProperty_.getErrorHandler().setPolicy(own);
    nVerticesProperty_.getErrorHandler().setPolicy(own);
    basisAndTypeProperty_.getErrorHandler().setPolicy(own);
    selfBoundsProperty_.getErrorHandler().setPolicy(own);
    arbGeomParams_.getErrorHandler().setPolicy(own);
    userProperties_.getErrorHandler().setPolicy(own);

    // Optional members.
    OpenOptional(velocitiesProperty_, *this, ".velocities", own);
    OpenOptional(uvsParam_, *this, "uv", own);
    OpenOptional(normalsParam_, *this, "N", own);
    OpenOptional(widthsParam_, *this, "width", own);
}

void ICurvesSchema::reset()
{
    positionsProperty_.reset();
    nVerticesProperty_.reset();
    basisAndTypeProperty_.reset();
    velocitiesProperty_.reset();
    uvsParam_.reset();
    normalsParam_.reset();
    widthsParam_.reset();
    IGeomBaseSchema<CurvesSchemaInfo>::reset();
}

// Covers the properties that get() reads, except the self bounds. Widths, uvs and normals are not
// considered either, so they may still vary when this is true. Absent velocities do not count
// against it.
bool ICurvesSchema::isConstant() const
{
    return positionsProperty_.isConstant() && nVerticesProperty_.isConstant() && basisAndTypeProperty_.isConstant() &&
           (!velocitiesProperty_.valid() || velocitiesProperty_.isConstant());
}

void ICurvesSchema::readBasisAndType(index_t index, Sample& sample) const
{
    const index_t stored = Clamped(index, basisAndTypeProperty_.getNumSamples());
    uint8_t basisAndType[4] = {0, 0, 0, 0};
    basisAndTypeProperty_.getPtr()->getSample(stored, basisAndType);
    // Bytes from the file become enumerators only when they name one.
    const auto refuse = [&](const char* what, int value, const char* known)
    {
        ABC_THROW("curveBasisAndType sample " << stored << " of \"" << getObject().getFullName() << "\" holds " << what
                                              << " " << value << ", which is none of " << known);
    };
    // The bytes are unsigned and the enumerators run from 0 without gaps, so an upper bound is
    // enough.
    if (basisAndType[0] > kVariableOrder)
    {
        refuse("curve type", basisAndType[0], "0 cubic, 1 linear, 2 variable order");
    }
    if (basisAndType[1] > kPeriodic)
    {
        refuse("wrap", basisAndType[1], "0 non-periodic, 1 periodic");
    }
    if (basisAndType[2] > kPowerBasis)
    {
        refuse("basis", basisAndType[2], "0 none, 1 Bezier, 2 B-spline, 3 Catmull-Rom, 4 Hermite, 5 power");
    }
    // Assigned only after all three checks pass. Bytes 0, 1, 2 give cubic, periodic, B-spline; the
    // fourth byte is not examined.
    sample.type_ = static_cast<CurveType>(basisAndType[0]);
    sample.wrap_ = static_cast<CurvePeriodicity>(basisAndType[1]);
    sample.basis_ = static_cast<BasisType>(basisAndType[2]);
}

void ICurvesSchema::get(Sample& sample, const ISampleSelector& selector) const
{
    // Done before anything can fail, so no values of an earlier read survive.
    sample.reset();
    ALEMBIC_ABC_SAFE_CALL_BEGIN("ICurvesSchema::get()");
    if (!valid())
    {
        ABC_THROW("ICurvesSchema::get(): invalid schema");
    }
    const index_t index = selector.getIndex(getTimeSampling(), static_cast<index_t>(getNumSamples()));
    // Needs no clamping, because the index was chosen from the positions' own sample count.
    sample.positions_ = ReadTypedArray(positionsProperty_, index);
    sample.nVertices_ = ReadTypedArray(nVerticesProperty_, Clamped(index, nVerticesProperty_.getNumSamples()));
    readBasisAndType(index, sample);
    // Without stored bounds the sample keeps the empty box set by its reset.
    if (selfBoundsProperty_.getNumSamples() > 0)
    {
        selfBoundsProperty_.getPtr()->getSample(Clamped(index, selfBoundsProperty_.getNumSamples()),
                                                &sample.selfBounds_);
    }
    if (velocitiesProperty_.valid() && velocitiesProperty_.getNumSamples() > 0)
    {
        sample.velocities_ = ReadTypedArray(velocitiesProperty_, Clamped(index, velocitiesProperty_.getNumSamples()));
    }
    // Success leaves here; the reset below is reached only when an error was handled without
    // throwing, and it discards a partly filled sample.
    return;
    ALEMBIC_ABC_SAFE_CALL_END();
    sample.reset();
}

} // namespace AbcGeom
} // namespace Alembic
