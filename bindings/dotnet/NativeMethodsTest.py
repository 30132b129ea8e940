#!/usr/bin/python3
"""Holds the .NET binding's DllImports to the C header and to the libraries.

Every extern method of NativeMethods.cs must be a function of qorvane_c.h,
imported with the platform's calling convention (CallingConvention.Winapi,
or no CallingConvention, which means the same: __stdcall on 32-bit
Windows, where the header's QORVANE_CALL is __stdcall, and the one
convention elsewhere; Cdecl would unbalance a 32-bit caller's stack), with
as many parameters as the header, each of a C# type that the marshaller
passes as the C type (UIntPtr for size_t, IntPtr for ptrdiff_t, a byte
array for text, out UIntPtr for size_t*, the SafeHandles for the
dictionary and the query), and the return type to match. The error
constants must have the header's values.

Each library given must export each imported function under its plain
name, and a 32-bit DLL must hold it as __stdcall: the compiler names it
_name@N, N the bytes that the callee pops, which must be the bytes that
the C# parameters take on x86 (4 each, 8 for a long or a double).

With --fixture, the file is a faulty NativeMethods whose "// expect: "
lines name the failures that it must give, no more and no fewer.

Usage: NativeMethodsTest.py [--fixture] NativeMethods.cs qorvane_c.h [OBJDUMP LIBRARY...]
"""
import re
import subprocess
import sys

results = []


def check(ok, name):
    results.append((ok, name))


def header_functions(text):
    """name -> (return type, [parameter types]) of the C interface."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    functions = {}
    for m in re.finditer(
        r"QORVANE_C_API\s+(.+?)\s*QORVANE_CALL\s+(qorvane_\w+)\s*\((.*?)\)\s*;", text, re.S
    ):
        params = " ".join(m.group(3).split())
        types = []
        if params not in ("void", ""):
            # "const char* text" is of type "const char*".
            types = [re.sub(r"\s*\w+$", "", p.strip()) for p in params.split(",")]
        functions[m.group(2)] = (" ".join(m.group(1).split()), types)
    return functions


def header_errors(text):
    """QORVANE_INVALID_UTF8 and the other error codes: name -> value."""
    return {m.group(1): int(m.group(2))
            for m in re.finditer(r"#define\s+(QORVANE_\w+)\s+\((-\d+)\)", text)}


# The C# types that the marshaller passes as each C type, by value.
PARAMETER_TYPES = {
    "const char*": {"byte[]", "IntPtr"},
    "char*": {"byte[]", "IntPtr"},
    "size_t": {"UIntPtr"},
    "ptrdiff_t": {"IntPtr"},
    "int": {"int"},
    "int32_t": {"int"},
    "size_t*": {"out UIntPtr", "ref UIntPtr", "IntPtr"},
    "const qorvane_dictionary*": {"DictionaryHandle", "IntPtr"},
    "qorvane_dictionary*": {"DictionaryHandle", "IntPtr"},
    "const qorvane_query*": {"QueryHandle", "IntPtr"},
    "qorvane_query*": {"QueryHandle", "IntPtr"},
}
RETURN_TYPES = {
    "void": {"void"},
    "int": {"int"},
    "ptrdiff_t": {"IntPtr"},
    "const char*": {"IntPtr"},
    "qorvane_dictionary*": {"DictionaryHandle", "IntPtr"},
    "qorvane_query*": {"QueryHandle", "IntPtr"},
}
# What a parameter takes on the stack of a 32-bit process.
X86_BYTES = {"long": 8, "ulong": 8, "double": 8}

IMPORT = re.compile(
    r"\[DllImport\(([^\]]*)\)\]\s*(?:internal|public|private)\s+static\s+extern\s+"
    r"([\w\[\]]+)\s+(\w+)\s*\(([^)]*)\)\s*;", re.S)


def imports(text):
    """[(name, return type, [parameter types], DllImport arguments)]."""
    text = re.sub(r"//[^\n]*", " ", text)
    found = []
    for m in IMPORT.finditer(text):
        params = []
        for p in m.group(4).split(","):
            p = " ".join(p.split())
            if p:
                params.append(re.sub(r"\s+\w+$", "", p))
        found.append((m.group(3), m.group(2), params, m.group(1)))
    externs = len(re.findall(r"\bstatic\s+extern\b", text))
    check(externs == len(found),
          f"each of the {externs} extern methods has a DllImport that this test reads")
    return found


def constants(text):
    return {m.group(1): int(m.group(2))
            for m in re.finditer(r"const\s+int\s+(\w+)\s*=\s*(-?\d+)\s*;", text)}


def check_import(name, cs_return, cs_params, arguments, functions):
    convention = re.search(r"CallingConvention\s*=\s*CallingConvention\.(\w+)", arguments)
    convention = convention.group(1) if convention else "Winapi"
    check(convention == "Winapi", f"{name} is imported with CallingConvention.{convention}"
          + ("" if convention == "Winapi" else ", not Winapi"))
    check("EntryPoint" not in arguments and "CharSet" not in arguments,
          f"{name} is imported by its own name, with no CharSet")
    if name not in functions:
        check(False, f"{name} is a function of qorvane_c.h")
        return
    c_return, c_params = functions[name]
    check(len(cs_params) == len(c_params),
          f"{name} has {len(cs_params)} parameters, the header {len(c_params)}")
    for i, (cs, c) in enumerate(zip(cs_params, c_params)):
        allowed = PARAMETER_TYPES.get(c, set())
        check(cs in allowed, f"{name} parameter {i + 1} passes {c} as {cs}"
              + ("" if cs in allowed else " (takes " + " or ".join(sorted(allowed)) + ")"))
    allowed = RETURN_TYPES.get(c_return, set())
    check(cs_return in allowed, f"{name} returns {c_return} as {cs_return}"
          + ("" if cs_return in allowed else " (takes " + " or ".join(sorted(allowed)) + ")"))


def x86_bytes(cs_params):
    return sum(X86_BYTES.get(p.split()[-1], 4) for p in cs_params)


def library_exports(objdump, library):
    """(kind, exported names, __stdcall symbols name -> N) of a DLL or an ELF library."""
    private = subprocess.run([objdump, "-p", library], capture_output=True, text=True,
                             check=True).stdout
    if re.search(r"file format pei-", private):
        kind = "32-bit DLL" if "pei-i386" in private else "64-bit DLL"
        names = set()
        table = re.search(r"\[Ordinal/Name Pointer\] Table\n(.*?)\n\n", private, re.S)
        if table:
            names = {row.split()[-1] for row in table.group(1).splitlines()}
        stdcall = {}
        if kind == "32-bit DLL":
            symbols = subprocess.run([objdump, "-t", library], capture_output=True, text=True,
                                     check=True).stdout
            for m in re.finditer(r"\b_(qorvane_\w+)@(\d+)\b", symbols):
                stdcall[m.group(1)] = int(m.group(2))
        return kind, names, stdcall
    dynamic = subprocess.run([objdump, "-T", library], capture_output=True, text=True,
                             check=True).stdout
    names = {line.split()[-1] for line in dynamic.splitlines()
             if re.search(r"\.text\b", line) and line.split()}
    return "ELF library", names, {}


def check_library(objdump, library, declared):
    kind, exports, stdcall = library_exports(objdump, library)
    for name, params in sorted(declared.items()):
        check(name in exports, f"the {kind} {library} exports {name}")
        if kind == "32-bit DLL":
            want = x86_bytes(params)
            got = stdcall.get(name)
            check(got == want, f"and holds it as __stdcall _{name}@{want}"
                  + ("" if got == want else f" (found {'@' + str(got) if got is not None else 'no @N'})"))
    if kind == "32-bit DLL":
        decorated = sorted(e for e in exports if "@" in e)
        check(not decorated, "no export keeps its @N" + (": " + " ".join(decorated) if decorated else ""))


def main(argv):
    fixture = argv[:1] == ["--fixture"]
    if fixture:
        argv = argv[1:]
    if len(argv) < 2 or len(argv) == 3:
        print(__doc__)
        return 2
    source_path, header_path, rest = argv[0], argv[1], argv[2:]
    source = open(source_path, encoding="utf-8").read()
    header = open(header_path, encoding="utf-8").read()
    functions = header_functions(header)
    check(len(functions) >= 19, f"the header declares {len(functions)} C functions")

    found = imports(source)
    check(bool(found), f"{source_path} imports {len(found)} functions")
    declared = {}
    for name, cs_return, cs_params, arguments in found:
        check_import(name, cs_return, cs_params, arguments, functions)
        # Overloads (qorvane_match_utf8 with out UIntPtr and with IntPtr
        # for NULL) must take the same bytes on x86: one __stdcall callee.
        if name in declared:
            check(x86_bytes(declared[name]) == x86_bytes(cs_params),
                  f"the overloads of {name} take the same bytes on x86")
        declared[name] = cs_params

    errors = header_errors(header)
    for cs_name, c_name in (("InvalidUtf8", "QORVANE_INVALID_UTF8"),
                            ("OutOfMemory", "QORVANE_OUT_OF_MEMORY"),
                            ("InternalError", "QORVANE_INTERNAL_ERROR"),
                            ("InvalidArgument", "QORVANE_INVALID_ARGUMENT")):
        value = constants(source).get(cs_name)
        check(value is not None and value == errors.get(c_name),
              f"{cs_name} is {value}, {c_name} {errors.get(c_name)}")

    if rest:
        objdump, libraries = rest[0], rest[1:]
        for library in libraries:
            check_library(objdump, library, declared)

    failures = [name for ok, name in results if not ok]
    if fixture:
        expected = re.findall(r"//\s*expect:\s*(.*?)\s*$", source, re.M)
        for name in failures:
            print(("as expected: " if name in expected else "UNEXPECTED: ") + name)
        for name in expected:
            if name not in failures:
                print("NOT FOUND: " + name)
        return 0 if sorted(failures) == sorted(expected) and expected else 1
    for ok, name in results:
        print(("ok: " if ok else "FAILED: ") + name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
