"""Adds the initials code of one field to every row of a CSV of names, on a
Dask cluster, and writes one CSV as `pinyincode --csv --header --column
FIELD` writes it: the header and each row with one more field at its end,
named 拼音码, quoted only where it must be, with the input's byte-order mark
and line end.

    code_csv.py [--scheduler tcp://HOST:8786] --column FIELD SOURCE TARGET

Without --scheduler, a cluster of this machine's cores is started for the
run. SOURCE is a path or URL that this program and every worker can reach;
TARGET is written here.
"""

import argparse
import codecs
import csv
import io
import os
import sys

import dask
import dask.bytes
import dask.dataframe as dd
import pandas as pd
from dask.distributed import Client

import qorvane

CODE_FIELD = "拼音码"


def add_codes(rows, field):
    # pandas takes the first field for the index when every row of a block
    # has one more field than the header, and the field would be lost.
    if len(rows) and not isinstance(rows.index, pd.RangeIndex):
        raise ValueError("rows with more fields than the header, the first "
                         f"starting {rows.index[0]!r}")
    # The whole partition's names in one call, coded without the GIL.
    return rows.assign(**{CODE_FIELD: qorvane.initials(rows[field].tolist())})


def csv_text(rows, header, line_end):
    return rows.to_csv(index=False, header=header, lineterminator=line_end).encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scheduler", help="the scheduler's address")
    parser.add_argument("--column", required=True, help="the field to code")
    parser.add_argument("--blocksize", default="64MB",
                        help="the bytes of SOURCE a partition takes; 'none' "
                             "for one partition, where a field holds a line break")
    parser.add_argument("source")
    parser.add_argument("target")
    args = parser.parse_args()

    # The header as pinyincode reads it: pandas would rename a field named
    # twice, and the added field must not take the place of one. The start
    # of the file is what dask reads on this side to find the fields' types.
    try:
        start, _ = dask.bytes.read_bytes(args.source, blocksize=None, sample=256000)
    except OSError as error:
        sys.exit(f"{args.source}: cannot read it: {error.strerror or error}")
    bom = codecs.BOM_UTF8 if start.startswith(codecs.BOM_UTF8) else b""
    try:  # the last character may be cut: only the ones before it count
        text = codecs.getincrementaldecoder("utf-8")().decode(start[len(bom):])
    except UnicodeDecodeError as error:
        sys.exit(f"{args.source}: invalid UTF-8 at byte {len(bom) + error.start + 1}")
    header = next(csv.reader(io.StringIO(text, newline="")), [])
    if (args.column not in header or CODE_FIELD in header
            or len(set(header)) < len(header)):
        sys.exit(f"{args.source}: row 1 must name the field '{args.column}', "
                 f"each field once and none {CODE_FIELD}; its fields are {header}")
    line_end = "\r\n" if start.partition(b"\n")[0].endswith(b"\r") else "\n"

    # Written beside TARGET and renamed over it once every row is written,
    # so that a run that fails leaves TARGET as it was.
    try:
        out = open(args.target + ".part", "wb")
    except OSError as error:
        sys.exit(f"{args.target}.part: cannot write it: {error.strerror}")
    blocksize = None if args.blocksize == "none" else args.blocksize
    try:
        with Client(args.scheduler) as client:
            rows = dd.read_csv(args.source, blocksize=blocksize,
                               encoding="utf-8-sig" if bom else "utf-8",
                               dtype=str, keep_default_na=False)
            codes = rows.map_partitions(add_codes, args.column,
                                        meta={**rows.dtypes, CODE_FIELD: object})
            # Each partition becomes its CSV text on the worker that read
            # it, so that only the writing, here, goes a partition at a time.
            texts = client.compute([
                dask.delayed(csv_text)(partition, number == 0, line_end)
                for number, partition in enumerate(codes.to_delayed())])
            with out:
                out.write(bom)
                for text in texts:
                    out.write(text.result())
                    text.release()
    except ValueError as error:  # pandas' errors on bad rows, and ours
        os.remove(args.target + ".part")
        sys.exit(f"{args.source}: {error}")
    os.replace(args.target + ".part", args.target)


if __name__ == "__main__":
    main()
