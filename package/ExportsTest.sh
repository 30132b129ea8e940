#!/usr/bin/env bash
# Checks what the shared library exports: its SONAME, and the public API
# and nothing else (no internal function or table, no standard library
# template that the objects instantiate).
set -euo pipefail
library=$1

soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libqorvane.so.1 ] || { echo "SONAME is '$soname', not libqorvane.so.1"; exit 1; }

# The names alone: "qorvane::GetPinyinCode[abi:cxx11](...)@@QORVANE_1"
# gives qorvane::GetPinyinCode.
exported=$(nm -D --defined-only --demangle "$library" |
  awk '$3 != "QORVANE_1" { $1 = $2 = ""; print substr($0, 3) }' |
  sed 's/@.*//; s/[[(].*//' | sort -u) # an overloaded name once
public=$(sort -u <<'NAMES'
qorvane_initials_gbk
qorvane_initials_utf8
qorvane_code_gbk
qorvane_code_utf8
qorvane_invalid_utf8_offset
qorvane_version
qorvane::GetPinyinCode
qorvane::AppendPinyinCode
qorvane::ConvertToInitials
qorvane::AppendInitials
qorvane::AppendInitialsOfUtf8
qorvane::GetTextInitials
qorvane::GetCodeInitial
qorvane::GetCharInitial
qorvane::InitialRanges
qorvane::GbkFromUtf8
qorvane::FindInvalidUtf8
qorvane::Utf8FromGbk
qorvane::AppendGbkFromUtf8
qorvane::AppendUtf8FromGbk
qorvane::AppendCodeOfGbk
qorvane::AppendCodeOfUtf8
qorvane::AppendCodeOfUtf16
qorvane::CodeIntoBuffer
qorvane::RequestProblem
qorvane::UnknownReadingModeMessage
qorvane::InvalidUtf8Message
qorvane::InvalidUtf16Message
qorvane::ParseQueryOfUtf8
qorvane::ParseQueryOfUtf16
qorvane::ParseUserDictionaryOfUtf16
qorvane::MatchUtf16
qorvane::MatchesUtf16
qorvane_dictionary_new
qorvane_readings_from_name
qorvane_dictionary_free
qorvane_initials_readings_gbk
qorvane_initials_readings_utf8
qorvane_code_readings_gbk
qorvane_code_readings_utf8
qorvane::ReadingModeFromName
qorvane::ParseUserDictionary
qorvane_query_new
qorvane_query_free
qorvane_match_gbk
qorvane_match_utf8
qorvane::ParseMatchQuery
qorvane::ParseMatchQueryGbk
qorvane::MatchGbk
qorvane::MatchUtf8
qorvane::MatchesGbk
qorvane::MatchesUtf8
qorvane_search_key_gbk
qorvane_search_key_utf8
qorvane::SearchKeyGbk
qorvane::SearchKeyUtf8
NAMES
)
if [ "$exported" != "$public" ]; then
  echo "exports differ from the public API (< exported, > public):"
  diff <(echo "$exported") <(echo "$public") || true
  exit 1
fi
echo "$(wc -l <<<"$exported") symbols exported, the public API exactly; SONAME $soname"
