"""The CMake step of the Python package (pyproject.toml has the rest).

setuptools knows no CMake, and Debian 12 packages no scikit-build-core, so
build_ext configures this tree with only the library and the module, builds
the module, and installs it with the phrase library into the package folder
of the wheel. The module's rpath is $ORIGIN, where the phrase library is.
"""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        # The folder of the module inside the wheel (or the tree, with
        # --inplace): qorvane/qorvane.cpython-*.so.
        package = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        stage = build / "stage"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(
            ["cmake", "-S", str(SOURCE), "-B", str(build), "--log-level=WARNING",
             "-DCMAKE_BUILD_TYPE=Release",
             f"-DQORVANE_PYTHON={sys.executable}",
             # The module and the phrase library in one folder.
             "-DQORVANE_PYTHON_INSTALL_DIR=qorvane", "-DCMAKE_INSTALL_LIBDIR=qorvane",
             "-DQORVANE_BUILD_TESTS=OFF", "-DQORVANE_BUILD_APP=OFF",
             "-DQORVANE_BUILD_BENCH=OFF", "-DQORVANE_BUILD_DATABASES=OFF",
             "-DQORVANE_BUILD_JAVA=OFF", "-DQORVANE_BUILD_DOTNET=OFF",
             "-DQORVANE_BUILD_PYTHON=ON"],
            check=True)
        subprocess.run(["cmake", "--build", str(build), "-j", jobs,
                        "--target", "qorvane_python"], check=True)
        shutil.rmtree(stage, ignore_errors=True)
        subprocess.run(["cmake", "--install", str(build), "--prefix", str(stage),
                        "--component", "python", "--strip"], check=True)
        package.mkdir(parents=True, exist_ok=True)
        installed = stage / "qorvane"
        for module in installed.glob("qorvane*.so"):
            shutil.copy2(module, package / module.name)
        # The stub of the package is the module's, since __init__ takes
        # all of the module's names.
        shutil.copy2(installed / "qorvane.pyi", package / "__init__.pyi")
        # The phrase library under its soname, the name the module asks for.
        phrases = next((build / "readings").glob("libqorvane_phrases.so.*.*"))
        soname = "libqorvane_phrases.so." + phrases.name.split(".so.")[1].split(".")[0]
        shutil.copyfile(phrases, package / soname)
        subprocess.run(["strip", "--strip-unneeded", str(package / soname)], check=True)


setup(
    ext_modules=[Extension("qorvane.qorvane", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    package_data={"qorvane": ["py.typed", "__init__.pyi", "libqorvane_phrases.so.*"]},
)
