"""Pinyin codes of Chinese text: 中国 gives ZG."""

from typing import Iterable, overload

FULL_SYLLABLE: int
MARK_UNKNOWN: int
KEEP_ALL: int
__version__: str

@overload
def initials(text: str) -> str: ...
@overload
def initials(text: bytes) -> bytes: ...
@overload
def initials(text: Iterable[str | bytes]) -> list[str | bytes]: ...
@overload
def code(text: str, options: int = 0, max_len: int | None = None) -> str: ...
@overload
def code(text: bytes, options: int = 0, max_len: int | None = None) -> bytes: ...
@overload
def code(
    text: Iterable[str | bytes], options: int = 0, max_len: int | None = None
) -> list[str | bytes]: ...
