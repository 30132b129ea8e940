// Search by pinyin: a query of initials, whole syllables or both (bjky,
// beijingky, jky for 北京烤鸭, or zhongg while it is typed), parsed once and
// matched against many texts.
using System;
using System.Collections.Generic;

namespace Qorvane
{
    /// <summary>Where a query matched: the characters [Begin, End) of the text, as indexes of its UTF-16
    /// units, so that text.Substring(Begin, End - Begin) is the run.</summary>
    public struct MatchSpan : IEquatable<MatchSpan>
    {
        public int Begin { get; private set; }
        public int End { get; private set; }

        public MatchSpan(int begin, int end) : this()
        {
            Begin = begin;
            End = end;
        }

        public bool Equals(MatchSpan other)
        {
            return Begin == other.Begin && End == other.End;
        }

        public override bool Equals(object other)
        {
            return other is MatchSpan && Equals((MatchSpan)other);
        }

        public override int GetHashCode()
        {
            return Begin * 31 + End;
        }

        public override string ToString()
        {
            return string.Format("[{0}, {1})", Begin, End);
        }
    }

    /// <summary>A parsed query; thread-safe, and freed by Dispose.</summary>
    public sealed class Query : IDisposable
    {
        private readonly QueryHandle handle;

        /// <summary>Parses a query of ASCII letters, digits, spaces and apostrophes.</summary>
        /// <exception cref="ArgumentException">The query holds another character, or more than 255 letters
        /// and digits; the message names its index.</exception>
        public Query(string query)
        {
            byte[] utf8 = Utf8.Encode(query, "query");
            UIntPtr errorOffset;
            handle = NativeMethods.qorvane_query_new(utf8, (UIntPtr)utf8.Length, out errorOffset);
            if (handle.IsInvalid)
            {
                handle.Dispose();
                ulong offset = errorOffset.ToUInt64();
                if (offset == ulong.MaxValue || offset == uint.MaxValue && UIntPtr.Size == 4)
                    throw new OutOfMemoryException("the library ran out of memory parsing the query");
                if (offset >= (ulong)utf8.Length)
                    throw new ArgumentException("the query has more than 255 letters and digits", "query");
                // The offset is a byte of UTF-8; the message counts characters (code points) from 1, as
                // every front-end of the library names the refused character of a query.
                int index = System.Text.Encoding.UTF8.GetCharCount(utf8, 0, (int)offset);
                int position = 1;
                for (int i = 0; i < index; i++)
                    if (!char.IsLowSurrogate(query[i]))
                        position++;
                int point = char.ConvertToUtf32(query, index);
                string shown = point < 0x80 ? "'" + (char)point + "'" : string.Format("U+{0:X4}", point);
                throw new ArgumentException(string.Format(
                    "character {0} of the query, {1}, is no hanzi, ASCII letter, digit, space or apostrophe",
                    position, shown), "query");
            }
        }

        /// <summary>Whether the query matches the text; atStart asks for a run that starts at its first
        /// character that takes part.</summary>
        public bool IsMatch(string text, bool atStart = false)
        {
            byte[] utf8 = Utf8.Encode(text, "text");
            int found = NativeMethods.qorvane_match_utf8(utf8, (UIntPtr)utf8.Length, handle,
                atStart ? 1 : 0, IntPtr.Zero, IntPtr.Zero);
            return Checked(found);
        }

        /// <summary>The first match's span, or null when the query does not match.</summary>
        public MatchSpan? Match(string text, bool atStart = false)
        {
            byte[] utf8 = Utf8.Encode(text, "text");
            UIntPtr begin, end;
            int found = NativeMethods.qorvane_match_utf8(utf8, (UIntPtr)utf8.Length, handle,
                atStart ? 1 : 0, out begin, out end);
            if (!Checked(found))
                return null;
            return new MatchSpan(Utf8.Utf16Index(text, (int)begin.ToUInt64()),
                Utf8.Utf16Index(text, (int)end.ToUInt64()));
        }

        /// <summary>The texts that the query matches, in their order.</summary>
        public List<string> Filter(IEnumerable<string> texts, bool atStart = false)
        {
            if (texts == null)
                throw new ArgumentNullException("texts");
            var found = new List<string>();
            foreach (string text in texts)
                if (IsMatch(text, atStart))
                    found.Add(text);
            return found;
        }

        public void Dispose()
        {
            handle.Dispose();
        }

        private static bool Checked(int found)
        {
            if (found < 0)
                throw new InvalidOperationException("the library refused the search (" + found + ")");
            return found == 1;
        }
    }
}
