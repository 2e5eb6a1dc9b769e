// The curves schema being written ("AbcGeom_Curve_v2"): positions, vertex counts per curve, curve type, wrap and
// basis, widths, uvs and normals as geometry parameters, velocities and self bounds, one sample at a time.
#pragma once

#include "Alembic/AbcGeom/Basis.h"
#include "Alembic/AbcGeom/CurveType.h"
#include "Alembic/AbcGeom/OGeomBase.h"
#include "Alembic/AbcGeom/OGeomParam.h"
#include "Alembic/AbcGeom/SchemaInfoDeclarations.h"

namespace Alembic
{
namespace AbcGeom
{

class OCurvesSchema : public OGeomBaseSchema<CurvesSchemaInfo>
{
public:
    // One sample: what is not set is repeated from the previous sample (positions and vertex counts must be set in
    // the first); self bounds are computed from the positions unless set.
    class Sample
    {
    public:
        Sample() { reset(); }
        Sample(const P3fArraySample& positions, const Int32ArraySample& nVertices, CurveType type = kCubic,
               CurvePeriodicity wrap = kNonPeriodic, const OFloatGeomParam::Sample& widths = OFloatGeomParam::Sample(),
               const OV2fGeomParam::Sample& uvs = OV2fGeomParam::Sample(),
               const ON3fGeomParam::Sample& normals = ON3fGeomParam::Sample(), BasisType basis = kBezierBasis)
            : positions_(positions)
            , nVertices_(nVertices)
            , type_(type)
            , wrap_(wrap)
            , basis_(basis)
            , widths_(widths)
            , uvs_(uvs)
            , normals_(normals)
        {
            selfBounds_.makeEmpty();
        }

        const P3fArraySample& getPositions() const { return positions_; }
        void setPositions(const P3fArraySample& p) { positions_ = p; }
        const Int32ArraySample& getCurvesNumVertices() const { return nVertices_; }
        void setCurvesNumVertices(const Int32ArraySample& n) { nVertices_ = n; }
        std::size_t getNumCurves() const { return nVertices_.size(); }
        CurveType getType() const { return type_; }
        void setType(CurveType t) { type_ = t; }
        CurvePeriodicity getWrap() const { return wrap_; }
        void setWrap(CurvePeriodicity w) { wrap_ = w; }
        BasisType getBasis() const { return basis_; }
        void setBasis(BasisType b) { basis_ = b; }
        const OFloatGeomParam::Sample& getWidths() const { return widths_; }
        void setWidths(const OFloatGeomParam::Sample& w) { widths_ = w; }
        const OV2fGeomParam::Sample& getUVs() const { return uvs_; }
        void setUVs(const OV2fGeomParam::Sample& uv) { uvs_ = uv; }
        const ON3fGeomParam::Sample& getNormals() const { return normals_; }
        void setNormals(const ON3fGeomParam::Sample& n) { normals_ = n; }
        const V3fArraySample& getVelocities() const { return velocities_; }
        void setVelocities(const V3fArraySample& v) { velocities_ = v; }
        const Box3d& getSelfBounds() const { return selfBounds_; }
        void setSelfBounds(const Box3d& b) { selfBounds_ = b; }

        void reset()
        {
            positions_.reset();
            nVertices_.reset();
            velocities_.reset();
            type_ = kCubic;
            wrap_ = kNonPeriodic;
            basis_ = kBezierBasis;
            widths_.reset();
            uvs_.reset();
            normals_.reset();
            selfBounds_.makeEmpty();
        }

    private:
        P3fArraySample positions_;
        Int32ArraySample nVertices_;
        V3fArraySample velocities_;
        CurveType type_;
        CurvePeriodicity wrap_;
        BasisType basis_;
        OFloatGeomParam::Sample widths_;
        OV2fGeomParam::Sample uvs_;
        ON3fGeomParam::Sample normals_;
        Box3d selfBounds_;
    };

    typedef OCurvesSchema this_type;

    OCurvesSchema() = default;
    // Creates the ".geom" compound and its required properties in parent. Arguments: time sampling (index or
    // value), error policy. Fails like OSchema.
    OCurvesSchema(const OCompoundProperty& parent, const std::string& name = CurvesSchemaInfo::defaultName(),
                  const Argument& a0 = Argument(), const Argument& a1 = Argument(), const Argument& a2 = Argument(),
                  const Argument& a3 = Argument());

    // Appends a sample. Fails (per policy) when the first sample lacks positions or vertex counts, and on I/O
    // errors.
    void set(const Sample& sample);
    // Repeats the previous sample in every property; an error when there is none.
    void setFromPrevious();
    void setTimeSampling(uint32_t index);
    void setTimeSampling(const TimeSamplingPtr& timeSampling);
    std::size_t getNumSamples() const { return numSamples_; }

    OP3fArrayProperty getPositionsProperty() const { return positionsProperty_; }
    OInt32ArrayProperty getNumVerticesProperty() const { return nVerticesProperty_; }
    OV3fArrayProperty getVelocitiesProperty() const { return velocitiesProperty_; }
    OV2fGeomParam getUVsParam() const { return uvsParam_; }
    ON3fGeomParam getNormalsParam() const { return normalsParam_; }
    OFloatGeomParam getWidthsParam() const { return widthsParam_; }

    void reset() override;
    bool valid() const override
    {
        return OGeomBaseSchema<CurvesSchemaInfo>::valid() && positionsProperty_.valid() && nVerticesProperty_.valid() &&
               basisAndTypeProperty_.valid();
    }

private:
    template <class PARAM>
    void setParam(PARAM& param, const typename PARAM::Sample& sample, const char* name);

    std::size_t numSamples_ = 0;
    // Declaration order fixes the release order (and so the block order of the file): basis and type,
    // velocities, widths, normals, uvs, vertex counts, positions.
    OP3fArrayProperty positionsProperty_;
    OInt32ArrayProperty nVerticesProperty_;
    OV2fGeomParam uvsParam_;
    ON3fGeomParam normalsParam_;
    OFloatGeomParam widthsParam_;
    OV3fArrayProperty velocitiesProperty_;
    OScalarProperty basisAndTypeProperty_;
};

typedef OSchemaObject<OCurvesSchema> OCurves;

} // namespace AbcGeom
} // namespace Alembic
