// Common definitions of the Abc layer: the abstract types it re-exports, the Imath value types, and the flags used
// by wrapper constructors.
#pragma once

#include <Imath/ImathBox.h>
#include <Imath/ImathColor.h>
#include <Imath/ImathMatrix.h>
#include <Imath/ImathQuat.h>
#include <Imath/ImathVec.h>
#include <Imath/half.h>

#include "Alembic/AbcCoreAbstract/All.h"

namespace Alembic
{
namespace Abc
{

namespace AbcA = ::Alembic::AbcCoreAbstract;

using AbcA::ArraySample;
using AbcA::ArraySampleKey;
using AbcA::ArraySamplePtr;
using AbcA::chrono_t;
using AbcA::DataType;
using AbcA::index_t;
using AbcA::kArrayProperty;
using AbcA::kCompoundProperty;
using AbcA::kScalarProperty;
using AbcA::MetaData;
using AbcA::ObjectHeader;
using AbcA::PropertyHeader;
using AbcA::PropertyType;
using AbcA::TimeSampling;
using AbcA::TimeSamplingPtr;
using AbcA::TimeSamplingType;

using Util::bool_t;
using Util::Digest;
using Util::Dimensions;
using Util::Exception;
using Util::float16_t;
using Util::float32_t;
using Util::float64_t;
using Util::int16_t;
using Util::int32_t;
using Util::int64_t;
using Util::int8_t;
using Util::PlainOldDataType;
using Util::uint16_t;
using Util::uint32_t;
using Util::uint64_t;
using Util::uint8_t;

using Util::kBooleanPOD;
using Util::kFloat16POD;
using Util::kFloat32POD;
using Util::kFloat64POD;
using Util::kInt16POD;
using Util::kInt32POD;
using Util::kInt64POD;
using Util::kInt8POD;
using Util::kStringPOD;
using Util::kUint16POD;
using Util::kUint32POD;
using Util::kUint64POD;
using Util::kUint8POD;
using Util::kUnknownPOD;
using Util::kWstringPOD;

typedef Imath::V2i V2i;
typedef Imath::V2f V2f;
typedef Imath::V2d V2d;
typedef Imath::V3i V3i;
typedef Imath::V3f V3f;
typedef Imath::V3d V3d;
typedef Imath::V2f P2f;
typedef Imath::V2d P2d;
typedef Imath::V3f P3f;
typedef Imath::V3d P3d;
typedef Imath::V2f N2f;
typedef Imath::V2d N2d;
typedef Imath::V3f N3f;
typedef Imath::V3d N3d;
typedef Imath::Box2f Box2f;
typedef Imath::Box2d Box2d;
typedef Imath::Box3f Box3f;
typedef Imath::Box3d Box3d;
typedef Imath::M33f M33f;
typedef Imath::M33d M33d;
typedef Imath::M44f M44f;
typedef Imath::M44d M44d;
typedef Imath::Quatf Quatf;
typedef Imath::Quatd Quatd;
typedef Imath::C3f C3f;
typedef Imath::C4f C4f;

// Makes a wrapper around an existing reader or writer pointer.
enum WrapExistingFlag
{
    kWrapExisting
};

// Asks for the top object of an archive, or the top compound of an object.
enum TopFlag
{
    kTop
};

// How strictly a wrapper checks that what it opens is of its kind: strict compares the full schema (and a typed
// property's interpretation), title compares only the schema title, no matching checks nothing.
enum SchemaInterpMatching
{
    kStrictMatching,
    kNoMatching,
    kSchemaTitleMatching
};

enum SparseFlag
{
    kFull,
    kSparse
};

} // namespace Abc
} // namespace Alembic
