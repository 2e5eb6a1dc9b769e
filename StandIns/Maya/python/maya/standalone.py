"""Starting and stopping the host, as mayapy scripts do."""

import sys

from maya import _host

_initialized = False


def _run_python(code):
    """Runs Python for MEL's python(): the value of an expression comes back as text, statements give ''."""
    namespace = sys.modules["__main__"].__dict__
    try:
        compiled = compile(code, "<python>", "eval")
    except SyntaxError:
        compiled = None
    if compiled is None:
        # Outside the handler, so that an error of the statements does not chain the SyntaxError.
        exec(compile(code, "<python>", "exec"), namespace)
        return ""
    value = eval(compiled, namespace)
    return "" if value is None else value


def initialize(name="python"):
    """Starts the host: the built-in node types and commands, and Python for MEL's python()."""
    global _initialized
    _host.initialize()
    _host.set_python_runner(_run_python)
    _initialized = True


def uninitialize():
    """Runs what is left on the idle queue and detaches Python from MEL."""
    global _initialized
    if _initialized:
        _host.process_idle_events()
        _host.set_python_runner(None)
        _initialized = False


def is_initialized():
    return _initialized
