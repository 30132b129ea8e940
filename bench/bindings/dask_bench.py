#!/usr/bin/python3
"""Rows per second of bindings/python/examples/dask/code_csv.py on a CSV of
ROWS goods (编号,名称,规格,单价; the names those of real_words.py, over and
over), against a LocalCluster of one worker process and of two, a thread
each, started beforehand; and of pinyincode --csv on the same file. Each
time is the wall-clock time of the whole command, its start included;
the median of --repeat runs. Also the time of each step of the example
in this process, on the whole file, once.

    PYTHONPATH=build/bindings/python /usr/bin/python3 bench/bindings/dask_bench.py \\
      build/cli/pinyincode [--rows 4000000] [--blocksize 8MB] [--repeat 3]
"""

import argparse
import csv
import logging
import os
import statistics
import subprocess
import sys
import tempfile
import time

import pandas
from distributed import LocalCluster

import qorvane

here = os.path.dirname(os.path.abspath(__file__))
example = os.path.join(here, "..", "..", "bindings", "python", "examples",
                       "dask", "code_csv.py")


def median_time(repeat, command):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pinyincode")
    parser.add_argument("--rows", type=int, default=4_000_000)
    parser.add_argument("--blocksize", default="8MB")
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        words = os.path.join(tmp, "words.txt")
        subprocess.run([sys.executable, os.path.join(here, "real_words.py"), words,
                        "100000"], check=True)
        with open(words, encoding="utf-8") as file:
            names = file.read().split("\n")[:-1]
        source, target = os.path.join(tmp, "goods.csv"), os.path.join(tmp, "coded.csv")
        with open(source, "w", encoding="utf-8", newline="") as file:
            writer = csv.writer(file, lineterminator="\n")
            writer.writerow(["编号", "名称", "规格", "单价"])
            writer.writerows([number, names[number % len(names)], "5kg", "12.50"]
                             for number in range(args.rows))
        size = os.path.getsize(source)
        print(f"{args.rows:,} rows, {size / 1e6:.0f} MB, blocks of {args.blocksize}")

        seconds = median_time(args.repeat, [args.pinyincode, "--csv", "--header",
                                            "--column", "名称", "-i", source, "-o", target])
        print(f"pinyincode --csv: {seconds:.2f} s, {args.rows / seconds:,.0f} rows/s")
        # The steps of a partition, in this process on the whole file, once.
        steps = []
        start = time.perf_counter()
        rows = pandas.read_csv(source, dtype=str, keep_default_na=False)
        steps.append(("pandas read_csv", time.perf_counter() - start))
        start = time.perf_counter()
        codes = qorvane.initials(rows["名称"].tolist())
        steps.append(("qorvane.initials", time.perf_counter() - start))
        start = time.perf_counter()
        rows.assign(拼音码=codes).to_csv(index=False, lineterminator="\n").encode()
        steps.append(("assign and to_csv", time.perf_counter() - start))
        del rows, codes
        print("in one process: " + ", ".join(f"{step} {seconds:.2f} s"
                                             for step, seconds in steps))
        for workers in (1, 2):
            with LocalCluster(processes=True, n_workers=workers, threads_per_worker=1,
                              local_directory=os.path.join(tmp, "dask"),
                              dashboard_address=None, silence_logs=logging.ERROR) as cluster:
                seconds = median_time(args.repeat, [
                    sys.executable, example, "--scheduler", cluster.scheduler_address,
                    "--column", "名称", "--blocksize", args.blocksize, source, target])
            print(f"code_csv.py, {workers} worker{'s' if workers > 1 else ''}: "
                  f"{seconds:.2f} s, {args.rows / seconds:,.0f} rows/s")


if __name__ == "__main__":
    main()
