"""MEL from Python: ``maya.mel.eval("getAttr pSphere1.tx")``."""

from maya import _host

_host.initialize()


class MelError(RuntimeError):
    """A MEL script or command failed."""


def eval(text):
    """Runs MEL and returns the value of its last statement (None, a number, a string or a list)."""
    try:
        return _host.eval_mel(text)
    except RuntimeError as error:
        raise MelError(str(error)) from None
