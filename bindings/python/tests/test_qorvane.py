"""The Python module: the codes and the search, str against bytes, lists of
texts, invalid input and threads."""

import ast
import concurrent.futures
import inspect
import os
import random

import pytest

import qorvane

FULL, MARK, KEEP = qorvane.FULL_SYLLABLE, qorvane.MARK_UNKNOWN, qorvane.KEEP_ALL

# (function, text, further arguments, code)
CASES = [
    (qorvane.initials, "中国", (), "ZG"),
    (qorvane.initials, "中国abc 123", (), "ZGabc 123"),
    (qorvane.initials, "给亍", (), "GC"),
    (qorvane.initials, "中😀国", (), "Z?G"),  # 😀 is outside code page 936
    (qorvane.initials, "", (), ""),
    (qorvane.code, "中国abc", (), "ZGABC"),
    (qorvane.code, "中国", (FULL,), "ZHONGGUO"),
    (qorvane.code, "你好，世界。", (FULL | MARK | KEEP,), "NIHAO,SHIJIE?"),
    (qorvane.code, "中国", (FULL, 3), "ZHO"),
    (qorvane.code, "中国", (FULL, 2**40), "ZHONGGUO"),
    (qorvane.code, "中国", (FULL, None), "ZHONGGUO"),
    (qorvane.code, "中国", (FULL, 0), ""),
    (qorvane.code, "中国", (FULL, -2**40), ""),
    (qorvane.code, "中国", (-1,), ""),
    (qorvane.code, "中😀国", (KEEP,), "Z?G"),
]


@pytest.mark.parametrize("function, text, args, expected", CASES)
def test_str_gives_str(function, text, args, expected):
    assert function(text, *args) == expected


@pytest.mark.parametrize("function, text, args, expected",
                         [c for c in CASES if "😀" not in c[1]])
def test_bytes_are_gbk_and_give_bytes(function, text, args, expected):
    result = function(text.encode("gbk"), *args)
    assert type(result) is bytes
    assert result == expected.encode("ascii")


def test_keyword_arguments():
    assert qorvane.code(text="中国", options=FULL, max_len=5) == "ZHONG"


def test_bytes_pass_nul_and_any_byte():
    assert qorvane.initials(b"\xd6\xd0\x00\xb9\xfa") == b"Z\x00G"
    assert qorvane.initials("中\0国") == "Z\0G"
    # A lone 0xFF is no GBK character: it has no code, and is no error.
    assert qorvane.code(b"\xd6\xd0\xff\xb9\xfa") == b"ZG"


def test_long_text():
    text = "中国abc" * 100_000
    assert qorvane.initials(text) == "ZGabc" * 100_000
    assert qorvane.code(text.encode("gbk"), FULL) == b"ZHONGGUOABC" * 100_000


# Hanzi with their initials, for names whose codes are known beforehand.
HANZI = {"中": "Z", "国": "G", "北": "B", "京": "J", "上": "S", "海": "H",
         "广": "G", "州": "Z", "深": "S", "圳": "Z", "天": "T", "津": "J"}


def test_a_million_names_in_one_call():
    rng = random.Random(936)
    keys = list(HANZI)
    names = ["".join(rng.choices(keys, k=rng.randint(2, 6)))
             for _ in range(1_000_000)]
    codes = qorvane.initials(names)
    assert type(codes) is list and len(codes) == len(names)
    assert codes == ["".join(HANZI[c] for c in name) for name in names]


@pytest.mark.parametrize("make", [list, tuple, iter, lambda n: (x for x in n)])
def test_any_iterable_gives_a_list(make):
    texts = ["中国", b"\xb1\xb1\xbe\xa9", "", "abc"]
    assert qorvane.initials(make(texts)) == ["ZG", b"BJ", "", "abc"]
    assert qorvane.code(make(texts), FULL, 4) == ["ZHON", b"BEIJ", "", "ABC"]
    assert qorvane.initials(make([])) == []


def test_lone_surrogate_says_where():
    # A name read with errors="surrogateescape" keeps its bad byte so.
    name = b"\xe4\xb8\xad\xff".decode("utf-8", "surrogateescape")
    with pytest.raises(ValueError, match=r"^the text: lone surrogate U\+DCFF at index 1"):
        qorvane.initials(name)
    with pytest.raises(ValueError, match=r"^item 2: lone surrogate U\+D800 at index 3"):
        qorvane.code(["中国", b"\xff", "abc\ud800"])


@pytest.mark.parametrize("call, message", [
    (lambda: qorvane.initials(5), "text is int, not str, bytes or an iterable"),
    (lambda: qorvane.initials(["中国", 5]), "item 1 is int, not str or bytes"),
    (lambda: qorvane.initials([bytearray(b"a")]), "item 0 is bytearray"),
    (lambda: qorvane.code("中国", 0, "3"), "max_len is str, not int or None"),
])
def test_wrong_types_say_what(call, message):
    with pytest.raises(TypeError, match=message):
        call()


# One query for every thread: a Query is shared, not copied.
ZG = qorvane.Query("zg")


# (a call for a list, the same by a call for each name)
@pytest.mark.parametrize("many, each", [
    (lambda batch: qorvane.code(batch, FULL),
     lambda batch: [qorvane.code(name, FULL) for name in batch]),
    (lambda batch: qorvane.filter(batch, ZG),
     lambda batch: [name for name in batch if qorvane.match(name, ZG) is not None]),
])
def test_threads_share_the_module(many, each):
    rng = random.Random(2312)
    keys = list(HANZI) + list("ab 1")
    batches = [["".join(rng.choices(keys, k=rng.randint(1, 8))) for _ in range(2000)]
               for _ in range(16)]
    expected = [each(batch) for batch in batches]

    def work(i):
        return (many if i % 2 else each)(batches[i])

    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        assert list(pool.map(work, range(len(batches)))) == expected


def stub_signatures():
    """The parameters of each function of the stub, from its first overload."""
    stub = os.path.join(os.path.dirname(qorvane.__file__), "qorvane.pyi")
    with open(stub, encoding="utf-8") as file:
        tree = ast.parse(file.read())
    signatures = {}
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            signatures.setdefault(
                node.name, [a.arg for a in node.args.args + node.args.kwonlyargs])
    return signatures


def test_stub_and_docstrings_match_the_module():
    signatures = stub_signatures()
    assert set(signatures) == {"initials", "code", "match", "filter"}
    for name, params in signatures.items():
        function = getattr(qorvane, name)
        assert list(inspect.signature(function).parameters) == params
        # The signature line of the docstring became __text_signature__.
        assert function.__text_signature__ and "ValueError" in function.__doc__
    assert inspect.signature(qorvane.code).parameters["max_len"].default is None
    start = inspect.signature(qorvane.filter).parameters["start"]
    assert start.kind is start.KEYWORD_ONLY and start.default is False
    assert qorvane.__doc__ and qorvane.__version__.count(".") == 2


@pytest.mark.parametrize(
    "call, expected",
    [
        (lambda: qorvane.initials("重庆银行"), "ZQYX"),
        (lambda: qorvane.initials("重庆银行", readings="phrases"), "CQYH"),
        (lambda: qorvane.initials("单雄信", readings="names"), "SXX"),
        (lambda: qorvane.initials("重庆", readings="all"), "ZQ,CQ"),
        (lambda: qorvane.code("重庆", qorvane.FULL_SYLLABLE, readings="phrases"),
         "CHONGQING"),
        (lambda: qorvane.initials("重庆".encode("gbk"), readings="phrases"), b"CQ"),
        (lambda: qorvane.initials(["单雄信", "欧阳修"], readings="names"),
         ["SXX", "OYX"]),
    ],
)
def test_reading_modes(call, expected):
    assert call() == expected


def test_user_dictionary_comes_first_and_a_bad_line_is_named():
    ours = qorvane.Dictionary("# our words\n长大\tzhang da\n")
    assert qorvane.initials("长大", readings="phrases", dictionary=ours) == "ZD"
    gbk = qorvane.Dictionary("长大\tzhang da\n".encode("gbk"))
    assert qorvane.initials("长大", readings="phrases", dictionary=gbk) == "ZD"
    with pytest.raises(ValueError, match="line 2"):
        qorvane.Dictionary("长大\tzhang da\n乐园\tle\n")
    with pytest.raises(ValueError, match="readings"):
        qorvane.initials("长大", readings="pinyin")


# 重庆 read otherwise than the built-in CQ, so that a result shows whether
# the dictionary was used.
ZQ = "重庆\tzhong qing\n"


@pytest.mark.parametrize(
    "call",
    [
        lambda d: qorvane.initials("重庆", dictionary=d),
        lambda d: qorvane.initials("重庆".encode("gbk"), "legacy", d),
        lambda d: qorvane.initials(["重庆", "银行"], dictionary=d),
        lambda d: qorvane.code("重庆", FULL, dictionary=d),
        lambda d: qorvane.code(iter([b"\xd6\xd8\xc7\xec"]), readings="legacy",
                               dictionary=d),
    ],
)
def test_a_dictionary_without_a_reading_mode_is_refused(call):
    with pytest.raises(ValueError, match="dictionary needs readings"):
        call(qorvane.Dictionary(ZQ))


def test_a_phrase_given_twice_is_warned_of_and_its_last_line_used():
    with pytest.warns(UserWarning) as caught:
        ours = qorvane.Dictionary("重庆\tchong qing\n# ours\n" + ZQ)
    assert [str(w.message) for w in caught] == [
        "line 3: '重庆' is also on line 1; line 3 is used"]
    assert caught[0].filename == __file__
    assert qorvane.initials("重庆", "phrases", ours) == "ZQ"
    # Tones and a byte-order mark, as an editor may save the file.
    marked = qorvane.Dictionary("\ufeff重庆\tzhòng qing4\n")
    assert qorvane.code("重庆", FULL, readings="phrases",
                        dictionary=marked) == "ZHONGQING"


# (text, query, start, span)
MATCHES = [
    ("北京烤鸭", "bjky", False, (0, 4)),  # initials
    ("北京烤鸭", "beijingkaoya", False, (0, 4)),  # whole syllables
    ("北京烤鸭", "beijingky", False, (0, 4)),
    ("北京烤鸭", "BeiJing Kao'ya", False, (0, 4)),
    ("北京烤鸭", "jky", False, (1, 4)),
    ("北京烤鸭", "bjkx", False, None),
    ("中国银行", "zhongg", False, (0, 2)),  # being typed
    ("中国银行", "zhoguo", False, None),  # a prefix only at the end
    ("重庆火锅", "cqhg", False, (0, 4)),  # 重 by each of its readings
    ("重庆火锅", "zqhg", False, (0, 4)),
    ("重庆火锅", "chongqing", False, (0, 2)),
    ("女", "nv", False, (0, 1)),
    ("北京·烤鸭", "bjky", False, (0, 5)),  # punctuation takes nothing
    ("中中国", "zg", False, (1, 3)),  # the first run, and the shortest
    ("北京烤鸭", "jky", True, None),
    ("北京烤鸭", "bj", True, (0, 2)),
    ("  北京", "bj", True, (2, 4)),
    # Outside the Basic Multilingual Plane: one index each, as Python counts
    ("😀😀北京", "bj", False, (2, 4)),
    ("😀北京", "bj", True, None),  # 😀 has no reading: it breaks the run
    ("北😀京", "bj", False, None),
    ("iPhone 15 手机", "15sj", False, (7, 12)),
    ("iPhone 15 手机", "IPHONE15", False, (0, 9)),
    ("ＡＢ公司", "abgs", False, (0, 4)),
    ("北京", "", False, (0, 0)),
    ("", "b", False, None),
]


@pytest.mark.parametrize("text, query, start, span", MATCHES)
def test_match_finds_the_first_run(text, query, start, span):
    assert qorvane.match(text, query, start=start) == span
    assert qorvane.match(text, qorvane.Query(query), start=start) == span
    assert qorvane.filter([text], query, start=start) == ([text] if span else [])


@pytest.mark.parametrize("text, query, start, span",
                         [c for c in MATCHES if "😀" not in c[0]])
def test_match_counts_gbk_characters_of_bytes(text, query, start, span):
    assert qorvane.match(text.encode("gbk"), query, start=start) == span


def test_match_in_a_long_text():  # matched with the GIL released
    text = "烤鸭" * 3000 + "北京"
    assert qorvane.match(text, "bj") == (6000, 6002)
    assert qorvane.match(text.encode("gbk"), "bj") == (6000, 6002)


@pytest.mark.parametrize("make", [list, tuple, iter, lambda n: (x for x in n)])
def test_filter_keeps_the_matching_texts_in_order(make):
    texts = ["北京烤鸭", "重庆火锅", "火锅".encode("gbk"), "HG", "", "火 锅", "锅火"]
    found = qorvane.filter(make(texts), "hg")
    assert found == ["重庆火锅", b"\xbb\xf0\xb9\xf8", "HG", "火 锅"]
    assert all(any(f is t for t in texts) for f in found)  # the texts themselves
    assert qorvane.filter(make(texts), "hg", start=True) == [b"\xbb\xf0\xb9\xf8", "HG",
                                                             "火 锅"]
    assert qorvane.filter(make([]), "hg") == []


def test_filter_over_many_chunks():
    names = (f"{i}上海" if i % 7 == 0 else f"{i}北京" for i in range(10_000))
    found = qorvane.filter(names, qorvane.Query("sh"))
    assert found == [f"{i}上海" for i in range(0, 10_000, 7)]


@pytest.mark.parametrize("call, error, message", [
    (lambda: qorvane.match(5, "b"), TypeError, "^text is int, not str or bytes"),
    (lambda: qorvane.match(b"b", b"b"), TypeError, "^query is bytes, not str or Query"),
    (lambda: qorvane.filter("北京", "bj"), TypeError, "^texts is str, not an iterable"),
    (lambda: qorvane.filter(5, "bj"), TypeError, "^texts is int, not an iterable"),
    (lambda: qorvane.filter(["北京", 5], "bj"), TypeError,
     "^item 1 is int, not str or bytes"),
    # counted across the chunks
    (lambda: qorvane.filter(iter(["北京"] * 5000 + [None]), "bj"), TypeError,
     "^item 5000 is NoneType"),
    (lambda: qorvane.match("北\udcff京", "bj"), ValueError,
     r"^the text: lone surrogate U\+DCFF at index 1"),
    (lambda: qorvane.filter(["北京", "北\udcff京"], "bj"), ValueError,
     r"^item 1: lone surrogate U\+DCFF at index 1"),
])
def test_search_says_what_is_wrong_and_where(call, error, message):
    with pytest.raises(error, match=message):
        call()


@pytest.mark.parametrize("query, message", [
    ("bj-ky", "^character 3 of the query, '-', is no hanzi, ASCII letter, "
              "digit, space or apostrophe$"),
    ("bj，京", r"^character 3 of the query, U\+FF0C, is no hanzi"),
    ("北京-", r"^character 3 of the query, '-', is no hanzi"),
    ("b\udcffj", r"^character 2 of the query, U\+DCFF, is no hanzi"),
    ("a" * 256, "the query has more than 255 letters and digits"),
])
def test_a_bad_query_names_the_byte(query, message):
    for call in (qorvane.Query, lambda q: qorvane.match("北京", q)):
        with pytest.raises(ValueError, match=message):
            call(query)
    # refused before the texts are taken
    texts = iter(["北京", "上海"])
    with pytest.raises(ValueError, match=message):
        qorvane.filter(texts, query)
    assert list(texts) == ["北京", "上海"]
