"""The table of boundary cases (boundary_cases.tsv) for the runners of the
front-ends written in Python or driven from it, and the core's answer to
each through the C interface of libqorvane (ctypes), which request_tests
hold to the core itself."""

import ctypes
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))

_ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]{2}|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)")


class Case:
    """A row: kind, options, max_len (None for no limit), mode, the text as
    UTF-8 bytes (which may be invalid), and as a str where it has one
    (no raw byte; a lone surrogate stays one)."""

    def __init__(self, line, kind, options, max_len, mode, utf8, text):
        self.line, self.kind, self.options = line, kind, options
        self.max_len, self.mode, self.utf8, self.text = max_len, mode, utf8, text

    def __repr__(self):
        return "boundary_cases.tsv line %d" % self.line


def _read_text(escaped):
    utf8, text, raw = bytearray(), [], False
    pos = 0
    for m in _ESCAPE.finditer(escaped):
        for ch in escaped[pos:m.start()]:
            utf8 += ch.encode()
            text.append(ch)
        pos = m.end()
        e = m.group(1)
        if e[0] == "x":
            utf8.append(int(e[1:], 16))
            raw = True
            continue
        ch = (chr(int(e[1:], 16)) if e[0] in "uU" else
              {"n": "\n", "t": "\t", "r": "\r", "0": "\0"}.get(e, e))
        utf8 += ch.encode("utf-8", "surrogatepass")
        text.append(ch)
    for ch in escaped[pos:]:
        utf8 += ch.encode()
        text.append(ch)
    return bytes(utf8), None if raw else "".join(text)


def read_cases():
    cases = []
    with open(os.path.join(HERE, "boundary_cases.tsv"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            kind, options, max_len, mode, escaped = line.split("\t", 4)
            utf8, text = _read_text(escaped)
            cases.append(Case(number, kind, int(options),
                              None if max_len == "-" else int(max_len), mode,
                              utf8, text))
    return cases


MODES = {"legacy": 0, "phrases": 1, "names": 2, "all": 3}


class Core:
    """The C interface of the library at path."""

    def __init__(self, path):
        lib = self.lib = ctypes.CDLL(path)
        sized = [ctypes.c_char_p, ctypes.c_size_t]
        out = [ctypes.c_char_p, ctypes.c_size_t]
        for name in ("qorvane_initials_readings_utf8",
                     "qorvane_initials_readings_gbk"):
            f = getattr(lib, name)
            f.argtypes = sized + [ctypes.c_int, ctypes.c_void_p] + out
            f.restype = ctypes.c_ssize_t
        for name in ("qorvane_code_readings_utf8", "qorvane_code_readings_gbk"):
            f = getattr(lib, name)
            f.argtypes = sized + [ctypes.c_int32, ctypes.c_int32, ctypes.c_int,
                                  ctypes.c_void_p] + out
            f.restype = ctypes.c_ssize_t
        for name in ("qorvane_search_key_utf8", "qorvane_search_key_gbk"):
            f = getattr(lib, name)
            f.argtypes = sized + out
            f.restype = ctypes.c_ssize_t

    def code(self, case, data, gbk=False):
        """The code of data (bytes) for the case, bytes, or None when the
        library refuses the text."""
        form = "gbk" if gbk else "utf8"
        mode = MODES[case.mode]
        max_len = 2**31 - 1 if case.max_len is None else case.max_len
        if case.kind == "initials":
            f = getattr(self.lib, "qorvane_initials_readings_" + form)
            call = lambda out, n: f(data, len(data), mode, None, out, n)
        elif case.kind == "code":
            f = getattr(self.lib, "qorvane_code_readings_" + form)
            call = lambda out, n: f(data, len(data), case.options, max_len,
                                    mode, None, out, n)
        else:
            f = getattr(self.lib, "qorvane_search_key_" + form)
            call = lambda out, n: f(data, len(data), out, n)
        need = call(None, 0)
        if need == -1:
            return None
        assert need >= 0, (case, need)
        out = ctypes.create_string_buffer(need + 1)
        assert call(out, need + 1) == need
        return out.raw[:need]
