package org.qorvane;

/**
 * Where a query matches a text: the run of characters [begin, end), in the
 * text's indices (UTF-16 units, as String.substring takes them, so 😀 counts
 * two).
 */
public record MatchSpan(int begin, int end) {}
