#!/usr/bin/python3
"""Holds the Excel module's Declare lines to the C header and to the DLLs.

Every function that Qorvane.bas declares from qorvane.dll must be one of
qorvane_c.h with as many parameters, each passed ByVal as the type that
fits the C type on that Office (LongPtr for a pointer, size_t or ptrdiff_t
in the VBA7 branch, Long in the branch for older Office, and Long for int
and int32_t), with the return type to match (Sub for void); the VBA7 branch
marks each PtrSafe; both branches declare the same functions. Each DLL
given must export each of them under its plain name, and a 32-bit one must
hold it as __stdcall, which the compiler names name@N with N the bytes of
its parameters (4 each there): the convention that 32-bit VBA calls.

Usage: VbaDeclaresTest.py MODULE.bas qorvane_c.h OBJDUMP DLL...
"""
import re
import subprocess
import sys

failures = 0


def check(ok, name):
    global failures
    print(("ok: " if ok else "FAILED: ") + name)
    if not ok:
        failures += 1


def header_functions(path):
    """name -> (return type, [parameter types]) of the C interface."""
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    functions = {}
    for m in re.finditer(
        r"QORVANE_C_API\s+(.+?)\s*QORVANE_CALL\s+(qorvane_\w+)\s*\((.*?)\)\s*;",
        text,
        re.S,
    ):
        params = " ".join(m.group(3).split())
        if params in ("void", ""):
            types = []
        else:
            # The type of "const char* text" is "const char*".
            types = [re.sub(r"\s*\w+$", "", p.strip()) for p in params.split(",")]
        functions[m.group(2)] = (" ".join(m.group(1).split()), types)
    return functions


def vba_type(c_type, vba7):
    """The VBA type that passes c_type by value, or None for void."""
    if c_type == "void":
        return None
    pointer_sized = "*" in c_type or c_type in ("size_t", "ptrdiff_t")
    if pointer_sized:
        return "LongPtr" if vba7 else "Long"
    if c_type in ("int", "int32_t"):
        return "Long"
    raise ValueError("no VBA type for " + c_type)


DECLARE = re.compile(
    r'^Private Declare (PtrSafe )?(Function|Sub) (\w+) Lib "qorvane\.dll" '
    r"\((.*?)\)(?: As (\w+))?\s*$"
)


def module_declares(path):
    """{True: {name: match}, False: {...}}: the VBA7 branch and the other."""
    branches = {True: {}, False: {}}
    branch = None
    raw = open(path, "rb").read()
    check(b"\n" not in raw.replace(b"\r\n", b""), "the module has CR LF line ends")
    for line in raw.decode("ascii").split("\r\n"):
        if line.startswith("#If VBA7"):
            branch = True
        elif line.startswith("#Else") and branch is True:
            branch = False
        elif line.startswith("#End If"):
            branch = None
        m = DECLARE.match(line)
        if m:
            check(branch is not None, m.group(3) + " is declared inside #If VBA7")
            if branch is not None:
                branches[branch][m.group(3)] = m
    return branches


def check_declare(name, m, vba7, functions):
    where = ("VBA7: " if vba7 else "VBA6: ") + name
    if name not in functions:
        check(False, where + " is a function of qorvane_c.h")
        return
    c_return, c_params = functions[name]
    check(bool(m.group(1)) == vba7, where + (" is PtrSafe" if vba7 else " is not PtrSafe"))
    params = [p.strip() for p in m.group(4).split(",")] if m.group(4).strip() else []
    check(len(params) == len(c_params),
          f"{where} has {len(params)} parameters, the header {len(c_params)}")
    for i, (vba, c) in enumerate(zip(params, c_params)):
        pm = re.fullmatch(r"ByVal \w+ As (\w+)", vba)
        expected = vba_type(c, vba7)
        check(pm is not None and pm.group(1) == expected,
              f"{where} parameter {i + 1} ({vba}) passes {c} as ByVal {expected}")
    expected_return = vba_type(c_return, vba7)
    if expected_return is None:
        check(m.group(2) == "Sub", where + " returns void: a Sub")
    else:
        check(m.group(2) == "Function" and m.group(5) == expected_return,
              f"{where} returns {c_return} as {expected_return} (As {m.group(5)})")


def dll_exports(objdump, dll):
    out = subprocess.run([objdump, "-p", dll], capture_output=True, text=True,
                         check=True).stdout
    bits = 32 if re.search(r"file format pei-i386", out) else 64
    table = re.search(r"\[Ordinal/Name Pointer\] Table\n(.*?)\n\n", out, re.S)
    names = set()
    if table:
        for row in table.group(1).splitlines():
            names.add(row.split()[-1])
    return bits, names


def stdcall_symbols(objdump, dll):
    out = subprocess.run([objdump, "-t", dll], capture_output=True, text=True,
                         check=True).stdout
    return set(re.findall(r"\b_(qorvane_\w+@\d+)\b", out))


def main():
    if len(sys.argv) < 5:
        print(__doc__)
        return 2
    module, header, objdump, dlls = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    functions = header_functions(header)
    check(len(functions) >= 19, f"the header declares {len(functions)} C functions")
    branches = module_declares(module)
    check(sorted(branches[True]) == sorted(branches[False]) and branches[True],
          "both branches declare the same functions: " + " ".join(sorted(branches[True])))
    for vba7, declares in branches.items():
        for name, m in declares.items():
            check_declare(name, m, vba7, functions)
    for dll in dlls:
        bits, exports = dll_exports(objdump, dll)
        symbols = stdcall_symbols(objdump, dll) if bits == 32 else set()
        for name in sorted(branches[True]):
            check(name in exports, f"the {bits}-bit {dll} exports {name}")
            if bits == 32 and name in functions:
                stdcall = f"{name}@{4 * len(functions[name][1])}"
                check(stdcall in symbols, f"and holds it as __stdcall {stdcall}")
        if bits == 32:
            decorated = sorted(e for e in exports if "@" in e)
            check(not decorated, "no export keeps its @N: " + " ".join(decorated))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
