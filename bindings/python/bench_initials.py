"""Names per second of qorvane.initials over 100,000 names of two to six
hanzi (the names of bench/Corpus.cpp's kind): one call per name, and one
call for the whole list; and of qorvane.filter over the list for zh (two
initials, or a syllable being typed). Best of --repeat runs.

    PYTHONPATH=build/bindings/python /usr/bin/python3 bindings/python/bench_initials.py
"""

import argparse
import random
import time

import qorvane


def hanzi(rng):
    """Mostly GB 2312 level 1, as in real names, with the other zones mixed in."""
    while True:
        zone = rng.randrange(20)
        if zone < 14:
            pair = (0xB0 + rng.randrange(0x27), 0xA1 + rng.randrange(94))
        elif zone < 17:
            pair = (0xD8 + rng.randrange(0x20), 0xA1 + rng.randrange(94))
        elif zone < 19:
            pair = (0x81 + rng.randrange(0x20), 0x40 + rng.randrange(0x3F))
        else:
            pair = (0xAA + rng.randrange(0x54), 0x40 + rng.randrange(0x3F))
        try:
            return bytes(pair).decode("gbk")
        except UnicodeDecodeError:  # a code that GBK leaves unassigned
            continue


def names(count, rng):
    return ["".join(hanzi(rng) for _ in range(rng.randint(2, 6)))
            for _ in range(count)]


def best(repeat, run):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--names", type=int, default=100_000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()

    texts = names(args.names, random.Random(2312))
    gbk = [t.encode("gbk") for t in texts]
    initials = qorvane.initials
    query = qorvane.Query("zh")
    runs = [
        ("str, one call per name", lambda: [initials(t) for t in texts]),
        ("str, one call for the list", lambda: initials(texts)),
        ("bytes, one call per name", lambda: [initials(t) for t in gbk]),
        ("bytes, one call for the list", lambda: initials(gbk)),
        ("str, filter of the list", lambda: qorvane.filter(texts, query)),
        ("bytes, filter of the list", lambda: qorvane.filter(gbk, query)),
    ]
    for name, run in runs:
        seconds = best(args.repeat, run)
        print(f"{name:30} {args.names / seconds / 1e6:6.2f} million names/s"
              f"  ({seconds * 1e3:.1f} ms for {args.names:,})")


if __name__ == "__main__":
    main()
