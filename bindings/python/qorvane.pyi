"""Pinyin codes of Chinese text: 中国 gives ZG."""

from typing import Iterable, Literal, overload

FULL_SYLLABLE: int
MARK_UNKNOWN: int
KEEP_ALL: int
__version__: str

Readings = Literal["legacy", "phrases", "names", "all"]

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
