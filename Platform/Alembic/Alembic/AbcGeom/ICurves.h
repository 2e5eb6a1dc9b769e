// The curves schema open for reading ("AbcGeom_Curve_v2"): samples of positions, vertex counts, type, wrap,
// basis, velocities and self bounds, and the widths, uvs and normals geometry parameters.
#pragma once

#include "Alembic/AbcGeom/Basis.h"
#include "Alembic/AbcGeom/CurveType.h"
#include "Alembic/AbcGeom/IGeomBase.h"
#include "Alembic/AbcGeom/IGeomParam.h"
#include "Alembic/AbcGeom/SchemaInfoDeclarations.h"

namespace Alembic
{
namespace AbcGeom
{

class ICurvesSchema : public IGeomBaseSchema<CurvesSchemaInfo>
{
public:
    // One sample as read.
    class Sample
    {
    public:
        Sample() { reset(); }

        P3fArraySamplePtr getPositions() const { return positions_; }
        Int32ArraySamplePtr getCurvesNumVertices() const { return nVertices_; }
        std::size_t getNumCurves() const { return nVertices_ ? nVertices_->size() : 0; }
        CurveType getType() const { return type_; }
        CurvePeriodicity getWrap() const { return wrap_; }
        BasisType getBasis() const { return basis_; }
        // Null when the file has no velocities.
        V3fArraySamplePtr getVelocities() const { return velocities_; }
        const Box3d& getSelfBounds() const { return selfBounds_; }

        bool valid() const { return positions_ && nVertices_; }
        void reset()
        {
            positions_.reset();
            nVertices_.reset();
            velocities_.reset();
            type_ = kCubic;
            wrap_ = kNonPeriodic;
            basis_ = kBezierBasis;
            selfBounds_.makeEmpty();
        }

    private:
        friend class ICurvesSchema;
        P3fArraySamplePtr positions_;
        Int32ArraySamplePtr nVertices_;
        V3fArraySamplePtr velocities_;
        CurveType type_;
        CurvePeriodicity wrap_;
        BasisType basis_;
        Box3d selfBounds_;
    };

    typedef ICurvesSchema this_type;

    ICurvesSchema() = default;
    // Opens the ".geom" compound of parent. Its "P", "nVertices", "curveBasisAndType" and ".selfBnds" must exist
    // with their types; otherwise, and on damaged data, the error follows the policy and the schema is invalid.
    // Optional members absent from the file stay invalid.
    ICurvesSchema(const ICompoundProperty& parent, const std::string& name = CurvesSchemaInfo::defaultName(),
                  const Argument& a0 = Argument(), const Argument& a1 = Argument());

    // Reads the selected sample (index or time of the positions' sampling; the other properties are read at the
    // same index, clamped to their own sample counts). Damaged data, a curve type, wrap or basis outside its
    // enumeration among them, follows the policy; the sample is then reset.
    void get(Sample& sample, const ISampleSelector& selector = ISampleSelector()) const;
    Sample getValue(const ISampleSelector& selector = ISampleSelector()) const
    {
        Sample s;
        get(s, selector);
        return s;
    }

    std::size_t getNumSamples() const { return positionsProperty_.getNumSamples(); }
    bool isConstant() const;
    TimeSamplingPtr getTimeSampling() const { return positionsProperty_.getTimeSampling(); }

    IP3fArrayProperty getPositionsProperty() const { return positionsProperty_; }
    IInt32ArrayProperty getNumVerticesProperty() const { return nVerticesProperty_; }
    IScalarProperty getBasisAndTypeProperty() const { return basisAndTypeProperty_; }
    IV3fArrayProperty getVelocitiesProperty() const { return velocitiesProperty_; }
    IV2fGeomParam getUVsParam() const { return uvsParam_; }
    IN3fGeomParam getNormalsParam() const { return normalsParam_; }
    IFloatGeomParam getWidthsParam() const { return widthsParam_; }

    void reset() override;
    bool valid() const override
    {
        return IGeomBaseSchema<CurvesSchemaInfo>::valid() && positionsProperty_.valid() && nVerticesProperty_.valid() &&
               basisAndTypeProperty_.valid() && selfBoundsProperty_.valid();
    }

private:
    void init(SchemaInterpMatching matching);
    // Fills the sample's type, wrap and basis from curveBasisAndType at index (clamped). Throws Util::Exception
    // when a byte names no curve type, wrap or basis.
    void readBasisAndType(index_t index, Sample& sample) const;

    IP3fArrayProperty positionsProperty_;
    IInt32ArrayProperty nVerticesProperty_;
    IScalarProperty basisAndTypeProperty_;
    IV3fArrayProperty velocitiesProperty_;
    IV2fGeomParam uvsParam_;
    IN3fGeomParam normalsParam_;
    IFloatGeomParam widthsParam_;
};

typedef ISchemaObject<ICurvesSchema> ICurves;

} // namespace AbcGeom
} // namespace Alembic
