"""Every registered command as a function: ``cmds.createNode("transform", name="t")``.

Keyword arguments are flags by their short or long names. A flag without arguments is given as ``flag=True``; a
flag with several arguments takes a tuple; a flag used several times takes a list of values. In query mode
(``q=True``) the flag to query is given as ``flag=True``. Positional arguments follow the flags. A failing command
raises RuntimeError with the host's message.
"""

import functools as _functools

from maya import _host

_host.initialize()


def _command(name):
    def run(*args, **flags):
        return _host.run_command(name, *args, **flags)

    run.__name__ = name
    run.__qualname__ = name
    run.__doc__ = "The host command '%s'." % name
    return run


@_functools.lru_cache(maxsize=None)
def _cached(name):
    return _command(name)


_NUMERIC_COMPOUNDS = {"double2", "double3", "double4", "float2", "float3", "long2", "long3", "short2", "short3"}

# getAttr flags that leave the result the attribute's value (others ask about the plug: lock, keyable, size, ...).
_VALUE_FLAGS = {"time", "t", "silent", "sl", "expandEnvironmentVariables", "x"}


def getAttr(*args, **flags):
    """getAttr: numeric compounds (translate, colours) come back as a list of one tuple, and booleans as bool, as in
    Maya."""
    value = _host.run_command("getAttr", *args, **flags)
    if len(args) != 1 or not set(flags) <= _VALUE_FLAGS or not isinstance(value, (list, int)):
        return value
    try:
        kind = _host.run_command("getAttr", args[0], type=True)
    except RuntimeError:
        # A list of components ("curve.cv[*]", "mesh.vtx[0:2]") gives a tuple per point.
        if "[" in args[0] and isinstance(value, list) and len(value) % 3 == 0:
            return [tuple(value[i : i + 3]) for i in range(0, len(value), 3)]
        return value
    if isinstance(value, list) and kind in _NUMERIC_COMPOUNDS:
        return [tuple(value)]
    if isinstance(value, int) and kind == "bool":
        return bool(value)
    return value


# polyEvaluate's flags by short and long name, as the long names that key its dictionary.
_POLY_EVALUATE_FLAGS = {
    "v": "vertex", "e": "edge", "f": "face", "uv": "uvcoord", "t": "triangle", "s": "shell", "a": "area",
    "wa": "worldArea", "b": "boundingBox", "b2": "boundingBox2d",
}
_POLY_EVALUATE_COUNTS = ("vertex", "edge", "face", "uvcoord", "triangle", "shell")


def polyEvaluate(*args, **flags):
    """polyEvaluate: one value for one flag; a dictionary keyed by the flags' long names for several, or of the
    counts for none, as in Maya. Bounding boxes are pairs (minimum, maximum) per axis."""
    asked = []
    for flag, wanted in list(flags.items()):
        name = _POLY_EVALUATE_FLAGS.get(flag, flag if flag in _POLY_EVALUATE_FLAGS.values() else None)
        if name is not None:
            del flags[flag]
            if wanted and name not in asked:
                asked.append(name)
    if flags.get("format", flags.get("fmt")):
        return _host.run_command("polyEvaluate", *args, **dict(flags, **{name: True for name in asked}))
    values = {}
    for name in asked or _POLY_EVALUATE_COUNTS:
        value = _host.run_command("polyEvaluate", *args, **dict(flags, **{name: True}))
        if isinstance(value, str):
            return value  # nothing counted: no polygonal object
        if name in ("boundingBox", "boundingBox2d"):
            value = tuple(tuple(value[i : i + 2]) for i in range(0, len(value), 2))
        values[name] = value
    return values[asked[0]] if len(asked) == 1 else values


# Commands whose empty list results reach Python as None, as in Maya.
_NONE_WHEN_EMPTY = {"listRelatives", "listConnections", "listAttr", "listHistory", "sets"}


def _none_when_empty(name):
    def run(*args, **flags):
        value = _host.run_command(name, *args, **flags)
        return None if isinstance(value, list) and not value else value

    run.__name__ = name
    run.__qualname__ = name
    run.__doc__ = "The host command '%s' (None when it finds nothing)." % name
    return run


for _name in _NONE_WHEN_EMPTY:
    globals()[_name] = _none_when_empty(_name)
del _name


def __getattr__(name):
    if name.startswith("__") or not _host.command_exists(name):
        raise AttributeError("module 'maya.cmds' has no attribute '%s'" % name)
    return _cached(name)


def __dir__():
    return sorted(set(_host.command_names()) | set(globals()))
