"""Pinyin codes of Chinese text: 中国 gives ZG; and search by pinyin, where
zg and zhongguo find 中国."""

# The module built by CMake is qorvane/qorvane*.so, its classes named
# qorvane.Dictionary and so on as they are here.
from .qorvane import *  # noqa: F401,F403
from .qorvane import __version__  # noqa: F401

# pybind11 names the classes after the module that made them,
# qorvane.qorvane; they belong to the package's namespace.
for _type in (Dictionary, Query):  # noqa: F405
    _type.__module__ = __name__
del _type
