"""The headless Maya host's Python package.

``maya.standalone.initialize()`` starts the host, ``maya.cmds`` exposes every registered command (plug-in
commands included, as soon as their plug-in is loaded) as a function taking keyword flags, and ``maya.mel.eval``
runs MEL.
"""
