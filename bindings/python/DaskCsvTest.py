"""examples/dask/code_csv.py on a cluster of two worker processes started
here: its output is the same bytes as pinyincode --csv --header --column
on the same file, with the work spread over both workers; a bad file stops
it with an error that names the file, and TARGET is left as it was, with
nothing beside it.

Usage: DaskCsvTest.py PINYINCODE (qorvane on PYTHONPATH); exits 77 when
dask is missing."""

import csv
import logging
import os
import signal
import subprocess
import sys
import tempfile

try:
    from distributed import Client, LocalCluster
    import dask.dataframe  # noqa: F401
    import pandas  # noqa: F401
except ImportError as error:
    print(f"skipped: {error} (the Debian packages of DASK_PACKAGES in "
          "scripts/ensure-packages.sh)")
    sys.exit(77)

pinyincode = sys.argv[1]
here = os.path.dirname(os.path.abspath(__file__))
example = os.path.join(here, "examples", "dask", "code_csv.py")
real_words = os.path.join(here, "..", "..", "bench", "bindings", "real_words.py")

# Names where a reader or writer could go wrong: fields to quote, values
# that pandas would take for numbers or NA, spaces kept, a character that
# GBK lacks, an empty field.
ODD_NAMES = ['北京烤鸭,特价', '"特价"苹果', '1"箱"', '  空格 ', '', 'NA', 'null',
             'nan', '007', '1e5', '12.50', '中😀国', 'ＡＢＣ全角', 'abc 123',
             '银行', '重庆', 'Θ⑩', '鍂', '#注释']
# Names with line breaks inside their quotes, read in one partition.
BROKEN_NAMES = ['北京\n烤鸭', '重庆\r\n火锅', '"上海"\n小笼', '\n']


def write_rows(path, names, line_end, bom):
    """A CSV as pandas and spreadsheets write it: quotes only where needed."""
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write(bom)
        writer = csv.writer(file, lineterminator=line_end)
        writer.writerow(["编号", "名称", "规格"])
        for number, name in enumerate(names):
            writer.writerow([number, name, "5kg,箱" if number % 3 else "1"])


def start_example(scheduler, source, target, blocksize):
    return subprocess.Popen([sys.executable, example, "--scheduler", scheduler,
                             "--column", "名称", "--blocksize", blocksize,
                             source, target],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def main(tmp):
    words = os.path.join(tmp, "words.txt")
    subprocess.run([sys.executable, real_words, words, "3000"], check=True)
    with open(words, encoding="utf-8") as file:
        names = file.read().split("\n")[:-1]
    step = len(names) // len(ODD_NAMES)
    names[:step * len(ODD_NAMES):step] = ODD_NAMES  # over all the partitions
    # (file, its names, line end, byte-order mark, dask's blocksize, whether
    # the partitions are spread over both workers): on LF and on a
    # spreadsheet's "CSV UTF-8" with its byte-order mark and CR LF.
    good = [("goods.csv", names, "\n", "", "16kB", True),
            ("excel.csv", names, "\r\n", "\ufeff", "16kB", True),
            ("breaks.csv", names[:100] + BROKEN_NAMES, "\n", "", "none", False),
            ("header.csv", [], "\n", "", "16kB", False)]
    # (file, its bytes or None for none, what the error says)
    bad = [("field.csv", "编号,品名\n1,苹果\n".encode(),
            "field.csv: row 1 must name the field '名称', each field once and "
            "none 拼音码; its fields are ['编号', '品名']"),
           ("twice.csv", "名称,规格,规格\n苹果,1,2\n".encode(), "fields are ['名称', '规格', '规格']"),
           ("coded.csv", "名称,拼音码\n苹果,PG\n".encode(), "fields are ['名称', '拼音码']"),
           # 苹 in GBK is C6 BB, which is UTF-8 too; 果 is B9 FB, which is not.
           ("gbk.csv", "名称\n".encode() + "苹果\n".encode("gbk"),
            "gbk.csv: invalid UTF-8 at byte 10"),
           ("longer.csv", "名称,规格\n苹果,1,2\n香蕉,3,4\n".encode(),
            "longer.csv: rows with more fields than the header, the first starting '苹果'"),
           # Past the start that code_csv.py reads itself: found by a worker.
           ("late.csv", "名称\n".encode() + "苹果\n".encode() * 40000 + b"\xff\n",
            "late.csv: 'utf-8' codec can't decode byte 0xff"),
           ("missing.csv", None, "missing.csv: cannot read it: No such file or directory")]

    failures = []
    with LocalCluster(processes=True, n_workers=2, threads_per_worker=1,
                      local_directory=os.path.join(tmp, "dask"),
                      dashboard_address=None, silence_logs=logging.CRITICAL) as cluster, \
            Client(cluster) as client:
        for name, rows, line_end, bom, blocksize, spread in good:
            source, target = os.path.join(tmp, name), os.path.join(tmp, "coded-" + name)
            write_rows(source, rows, line_end, bom)
            client.run(lambda dask_worker: dask_worker.state.log.clear())
            run = start_example(cluster.scheduler_address, source, target, blocksize)
            _, errors = run.communicate()
            expected = subprocess.run([pinyincode, "--csv", "--header", "--column", "名称",
                                       "-i", source], capture_output=True, check=True).stdout
            written = open(target, "rb").read() if run.returncode == 0 else None
            if written != expected:
                failures.append(f"{name}: status {run.returncode}, {errors!r}; "
                                f"wrote {written[:300] if written else written!r}, "
                                f"pinyincode {expected[:300]!r}")
            # The tasks of partitions have keys (name, number); the others,
            # which write them out one after the other, names.
            coded = client.run(lambda dask_worker: sum(
                1 for entry in dask_worker.state.log if entry[0].startswith("(")
                and entry[1:3] == ("executing", "memory")))
            if spread and min(coded.values()) == 0:
                failures.append(f"{name}: partitions coded by each worker: {coded}")
            elif written == expected:
                print(f"{name}: the {len(expected)} bytes of pinyincode; partitions "
                      f"coded by each worker: {sorted(coded.values())}")

        # Each stops on its own, so they run side by side.
        runs = []
        for name, content, message in bad:
            source, target = os.path.join(tmp, name), os.path.join(tmp, "coded-" + name)
            if content is not None:
                with open(source, "wb") as file:
                    file.write(content)
            with open(target, "w") as file:
                file.write("kept")
            runs.append((name, message, target,
                         start_example(cluster.scheduler_address, source, target, "64kB")))
        for name, message, target, run in runs:
            _, errors = run.communicate()
            kept = open(target).read()
            if (run.returncode != 1 or message not in errors or kept != "kept"
                    or os.path.exists(target + ".part")):
                failures.append(f"{name}: status {run.returncode}, {errors!r}, "
                                f"TARGET {kept!r}")

    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    # A stop from outside still shuts the cluster down and removes the folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    with tempfile.TemporaryDirectory() as tmp:
        status = main(tmp)
    sys.exit(status)
