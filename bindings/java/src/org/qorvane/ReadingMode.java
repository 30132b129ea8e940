package org.qorvane;

/**
 * How the hanzi of a text are read, as pinyincode's --readings names the
 * modes. The legacy code, the default, codes each character on its own and
 * matches the codes already stored in columns; the others read hanzi in
 * context and code every other character as the legacy code does.
 */
public enum ReadingMode {
  /** Each character on its own, a level-1 hanzi by its GB 2312 run: 银行 gives YX. */
  LEGACY(0),
  /** Phrases, longest first, else each hanzi's commonest reading: 重庆银行 gives CQYH. */
  PHRASES(1),
  /** A personal name, its surname read as a surname: 单雄信 gives SXX. */
  NAMES(2),
  /** Search keys: every reading, comma-joined, at most 16: 重庆 gives ZQ,CQ. */
  ALL(3);

  /** The QORVANE_READINGS_* constant of the C interface. */
  final int value;

  ReadingMode(int value) {
    this.value = value;
  }
}
