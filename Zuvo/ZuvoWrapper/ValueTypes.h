// The value types of the solver's clients under their client names: the vectors, quaternions and id arrays of the
// solver library's records, with the records' own layout, so that they move to and from the library unconverted.
#pragma once

#include "Zuvo/solver/ZuvoBasicTypes.h"

namespace Zantiv::Zuvo
{

template <class Real, int Size>
struct VectorOf;
template <>
struct VectorOf<float, 3>
{
    using Type = Zuvo_Vector3;
};
/// Vector<float, 3>: x, y, z as three contiguous 32-bit floats.
template <class Real, int Size>
using Vector = typename VectorOf<Real, Size>::Type;

template <class Real>
struct QuaternionOf;
template <>
struct QuaternionOf<float>
{
    using Type = Zuvo_Quaternion;
};
/// QuaternionT<float>: the imaginary part x, y, z, then the real part w, as four contiguous 32-bit floats.
template <class Real>
using QuaternionT = typename QuaternionOf<Real>::Type;

/// Four unsigned 32-bit particle ids.
using IdArray = Zuvo_IdArray;

static_assert(sizeof(Vector<float, 3>) == 12 && sizeof(QuaternionT<float>) == 16 && sizeof(IdArray) == 16,
              "the client value types keep the records' layout");

} // namespace Zantiv::Zuvo
