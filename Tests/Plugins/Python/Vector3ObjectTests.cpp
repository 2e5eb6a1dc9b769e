// The conversion of the plug-in's three-float vector to and from zantiv_hirsuvel's Vector3 objects, as the bindings
// use it: copies by value, views with the reference policies, and the arguments it accepts.
#include "Plugins/Hirsuvel/Python/PythonContext.h"
#include "Plugins/Hirsuvel/Python/Vector3Object.h"

#include <gtest/gtest.h>
#include <pybind11/pybind11.h>

#include <optional>

namespace Vector3ObjectTests
{
namespace py = pybind11;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Hirsuvel::IsVector3;

class Vector3Objects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Zantiv::Plugins::Hirsuvel::InitializePython());
        lock.emplace();
        py::module_::import("zantiv_hirsuvel");
    }
    void TearDown() override { lock.reset(); }

    std::optional<py::gil_scoped_acquire> lock;
};

TEST_F(Vector3Objects, ResultsAreCopiesOrViewsByPolicy)
{
    Vector3 native(1.0f, 2.0f, 3.0f);
    const py::object copy = py::cast(native);
    const py::object view = py::cast(&native, py::return_value_policy::reference);
    ASSERT_TRUE(IsVector3(copy.ptr()) && IsVector3(view.ptr()));
    native[0] = 5.0f;
    EXPECT_EQ(copy[py::int_(0)].cast<float>(), 1.0f) << "a copy does not follow the native vector";
    EXPECT_EQ(view[py::int_(0)].cast<float>(), 5.0f) << "a view shows the native vector";
    view[py::int_(2)] = 9.0f;
    EXPECT_EQ(native[2], 9.0f) << "a write through a view reaches the native vector";
    EXPECT_EQ(py::str(view).cast<std::string>(), "[5, 2, 9]");

    const py::object owner = py::module_::import("builtins").attr("object")();
    const Py_ssize_t ownerCount = Py_REFCNT(owner.ptr());
    {
        const py::object inner = py::cast(native, py::return_value_policy::reference_internal, owner);
        EXPECT_EQ(Py_REFCNT(owner.ptr()), ownerCount + 1) << "an internal reference keeps its parent alive";
        inner[py::int_(1)] = 7.0f;
        EXPECT_EQ(native[1], 7.0f);
    }
    EXPECT_EQ(Py_REFCNT(owner.ptr()), ownerCount) << "and lets it go with the view";

    const py::object temporary = py::cast(Vector3(1.0f, 1.0f, 1.0f), py::return_value_policy::reference);
    EXPECT_EQ(reinterpret_cast<Zantiv::Plugins::Hirsuvel::Vector3Object*>(temporary.ptr())->isView, 0u)
        << "a temporary is copied whatever the policy";
    EXPECT_TRUE(py::cast(static_cast<const Vector3*>(nullptr)).is_none());
    const py::object owned = py::cast(new Vector3(4.0f, 5.0f, 6.0f), py::return_value_policy::take_ownership);
    EXPECT_EQ(owned.cast<Vector3>(), Vector3(4.0f, 5.0f, 6.0f)) << "a vector handed over is copied and deleted";
}

TEST_F(Vector3Objects, ArgumentsTakeVectorsSequencesAndNone)
{
    const py::object vector = py::cast(Vector3(1.0f, 2.0f, 3.0f));
    py::detail::make_caster<Vector3> caster;
    ASSERT_TRUE(caster.load(vector, false));
    static_cast<Vector3&>(caster)[0] = 8.0f;
    EXPECT_EQ(vector[py::int_(0)].cast<float>(), 8.0f) << "a reference parameter refers to the object's vector";

    EXPECT_EQ(py::make_tuple(1, 2.5, 3).cast<Vector3>(), Vector3(1.0f, 2.5f, 3.0f));
    EXPECT_FALSE(caster.load(py::make_tuple(1, 2, 3), false)) << "sequences convert only with conversion";
    EXPECT_FALSE(caster.load(py::make_tuple(1, 2), true));
    EXPECT_FALSE(caster.load(py::str("abc"), true));
    EXPECT_FALSE(caster.load(py::int_(1), true));
    EXPECT_FALSE(PyErr_Occurred()) << "a refused argument leaves no error pending";

    ASSERT_TRUE(caster.load(py::none(), true));
    EXPECT_EQ(static_cast<Vector3*>(caster), nullptr) << "None is a null pointer";
    EXPECT_THROW(static_cast<void>(static_cast<Vector3&>(caster)), py::reference_cast_error);
    EXPECT_FALSE(caster.load(py::none(), false));
}

} // namespace Vector3ObjectTests
