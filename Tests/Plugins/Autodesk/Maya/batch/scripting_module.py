"""The module zantiv_hirsuvel in the interpreter of a host that loaded the plug-in: its fifteen classes in their
order, the classes a script cannot make, an empty FloatVector whose first element raises IndexError, and the
data generator's methods by value. Run by the batch runner after loading the plug-in, and by test_scripting_module
through maya.standalone."""
import zantiv_hirsuvel as h

CLASSES = ["Vector3", "PolygonMeshWrapper", "MeshSurfacePosition", "CoordinateSpace", "ZuvoHairSimulator",
           "StrandDataType", "IHair", "DataGenerationMethod", "ZuvoDataGenerator", "IFunction1", "FloatVector",
           "IntVector", "IGuidesEditor", "BrushParameters", "StrandGroupApplicationTester"]
names = [name for name in vars(h) if not name.startswith("__")]
assert names == CLASSES, names

for name in ["PolygonMeshWrapper", "MeshSurfacePosition", "ZuvoHairSimulator", "IHair", "ZuvoDataGenerator",
             "IFunction1", "IGuidesEditor", "BrushParameters"]:
    try:
        getattr(h, name)()
    except TypeError:
        pass
    else:
        raise AssertionError(name + " was made by a script")

vector = h.FloatVector()
assert len(vector) == 0 and str(vector) == "[]"
try:
    vector[0]
except IndexError as error:
    assert str(error) == "index out of range: 0", error
else:
    raise AssertionError("an empty FloatVector gave an element")

method = h.DataGenerationMethod(1)
assert method == h.DataGenerationMethod.IsInsideDistanceAndNormal and "IsInsideDistanceAndNormal" in repr(method)
assert list(h.Vector3()) == [0.0, 0.0, 0.0]
print("scripting_module passed")
