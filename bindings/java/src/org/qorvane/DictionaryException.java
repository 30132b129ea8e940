package org.qorvane;

/** A user's dictionary that cannot be read, with its first bad line. */
public final class DictionaryException extends IllegalArgumentException {
  private static final long serialVersionUID = 1L;

  private final long line;

  /** Made by the native library, where the line and its message come from. */
  DictionaryException(String message, long line) {
    super(message);
    this.line = line;
  }

  /** The number of the first bad line, from 1. */
  public long getLine() {
    return line;
  }
}
