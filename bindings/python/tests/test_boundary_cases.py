"""The table of boundary cases through the module, str and bytes, each
result compared with the core's through the C interface; and objects made
without their constructor."""

import os
import sys

import pytest

import qorvane

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..",
                                "testing", "cases"))
import boundary_cases  # noqa: E402

CASES = [c for c in boundary_cases.read_cases() if c.kind != "key"]


@pytest.fixture(scope="module")
def core():
    return boundary_cases.Core(os.environ["QORVANE_C_LIBRARY"])


def run(case, text):
    if case.kind == "initials":
        return qorvane.initials(text, readings=case.mode)
    return qorvane.code(text, case.options, case.max_len, readings=case.mode)


@pytest.mark.parametrize("case", CASES, ids=repr)
def test_each_case_gives_the_cores_code(case, core):
    # bytes are GBK, whatever they hold
    assert run(case, case.utf8) == core.code(case, case.utf8, gbk=True)
    assert run(case, [case.utf8, b"x"]) == [core.code(case, case.utf8, gbk=True),
                                            core.code(case, b"x", gbk=True)]
    if case.text is None:
        return
    if any(0xD800 <= ord(c) <= 0xDFFF for c in case.text):
        with pytest.raises(ValueError, match="lone surrogate"):
            run(case, case.text)
        return
    expected = core.code(case, case.utf8).decode()
    assert run(case, case.text) == expected
    assert run(case, iter([case.text, case.text])) == [expected, expected]


def test_long_texts_are_coded_whole():
    assert qorvane.code("中" * 8_000_000, qorvane.FULL_SYLLABLE) == "ZHONG" * 8_000_000
    assert qorvane.initials("中" * 12_000_000) == "Z" * 12_000_000
    assert qorvane.initials("") == ""


@pytest.mark.parametrize("made", [
    lambda: qorvane.match("北京", qorvane.Query.__new__(qorvane.Query)),
    lambda: qorvane.filter(["北京"], qorvane.Query.__new__(qorvane.Query)),
    lambda: qorvane.initials("重庆", readings="phrases",
                             dictionary=qorvane.Dictionary.__new__(qorvane.Dictionary)),
    lambda: qorvane.code("重庆", 1, readings="phrases",
                         dictionary=qorvane.Dictionary.__new__(qorvane.Dictionary)),
])
def test_objects_made_without_their_constructor_are_refused(made):
    with pytest.raises(TypeError, match="without its constructor"):
        made()


@pytest.mark.parametrize("mode", ["Legacy", "phrase", "", "all ", "toString",
                                  "__proto__"])
def test_an_unknown_mode_is_refused(mode):
    for call in (lambda: qorvane.initials("中国", readings=mode),
                 lambda: qorvane.code("中国", 1, readings=mode)):
        with pytest.raises(ValueError, match="^readings must be 'legacy', "
                                             "'phrases', 'names' or 'all'"):
            call()
