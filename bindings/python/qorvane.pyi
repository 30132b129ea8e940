"""Pinyin codes of Chinese text: 中国 gives ZG; and search by pinyin, where
zg and zhongguo find 中国."""

from typing import Iterable, Literal, TypeVar, overload

FULL_SYLLABLE: int
MARK_UNKNOWN: int
KEEP_ALL: int
__version__: str

Readings = Literal["legacy", "phrases", "names", "all"]
_Text = TypeVar("_Text", bound=str | bytes)

class Dictionary:
    """A user's phrases: a line per phrase, the phrase, a tab, its syllables
    (with or without tones: zhong qing, zhong4 qing4, zhòng qìng); a str, or
    bytes in GBK. A bad line raises ValueError; a phrase given twice takes
    its last line with a UserWarning. Used only with readings 'phrases',
    'names' or 'all': with 'legacy', initials() and code() raise
    ValueError."""

    def __init__(self, text: str | bytes) -> None: ...

@overload
def initials(
    text: str, readings: Readings = "legacy", dictionary: Dictionary | None = None
) -> str: ...
@overload
def initials(
    text: bytes, readings: Readings = "legacy", dictionary: Dictionary | None = None
) -> bytes: ...
@overload
def initials(
    text: Iterable[str | bytes],
    readings: Readings = "legacy",
    dictionary: Dictionary | None = None,
) -> list[str | bytes]: ...
@overload
def code(
    text: str,
    options: int = 0,
    max_len: int | None = None,
    readings: Readings = "legacy",
    dictionary: Dictionary | None = None,
) -> str: ...
@overload
def code(
    text: bytes,
    options: int = 0,
    max_len: int | None = None,
    readings: Readings = "legacy",
    dictionary: Dictionary | None = None,
) -> bytes: ...
@overload
def code(
    text: Iterable[str | bytes],
    options: int = 0,
    max_len: int | None = None,
    readings: Readings = "legacy",
    dictionary: Dictionary | None = None,
) -> list[str | bytes]: ...

class Query:
    """A query for match() and filter(), parsed once: initials, whole
    syllables or both (bjky, beijingky for 北京烤鸭), the last syllable
    perhaps a prefix; ASCII letters and digits, v for ü, spaces and
    apostrophes between syllables. Anything else, or more than 255 letters
    and digits, raises ValueError naming the byte."""

    def __init__(self, query: str) -> None: ...

def match(
    text: str | bytes, query: str | Query, *, start: bool = False
) -> tuple[int, int] | None:
    """(begin, end) of the first run of characters of text that query
    spells, or None: indices of a str, GBK characters of bytes."""

def filter(
    texts: Iterable[_Text], query: str | Query, *, start: bool = False
) -> list[_Text]:
    """The texts that query matches, in their order."""
