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
        return value
    if isinstance(value, list) and kind in _NUMERIC_COMPOUNDS:
        return [tuple(value)]
    if isinstance(value, int) and kind == "bool":
        return bool(value)
    return value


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
