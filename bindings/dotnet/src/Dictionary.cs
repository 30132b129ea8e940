// A user's dictionary of phrases and readings, parsed once and shared by
// any number of calls and threads.
using System;
using System.Text;

namespace Qorvane
{
    /// <summary>A bad line of a user's dictionary.</summary>
    public sealed class DictionaryException : FormatException
    {
        /// <summary>The number of the first bad line, from 1.</summary>
        public int Line { get; private set; }

        internal DictionaryException(int line)
            : base(string.Format("line {0}: not a phrase, a tab and its syllables", line))
        {
            Line = line;
        }
    }

    /// <summary>A user's phrases, read by the reading modes Phrases, Names and All before the built-in ones:
    /// a line per phrase, the phrase, a tab, its syllables separated by spaces, with or without tones
    /// (zhong qing, zhong4 qing4 or zhòng qìng); "#" starts a comment. A phrase given twice takes its last line.</summary>
    public sealed class Dictionary : IDisposable
    {
        internal DictionaryHandle Handle { get; private set; }

        /// <summary>Parses the words of a string.</summary>
        /// <exception cref="DictionaryException">A line is not a phrase, a tab and its syllables.</exception>
        public Dictionary(string words) : this(Utf8.Encode(words, "words"), false)
        {
        }

        /// <summary>Parses the words of a file's bytes, GBK when gbk is true, else UTF-8 (a byte-order mark is skipped).</summary>
        public Dictionary(byte[] words, bool gbk)
        {
            if (words == null)
                throw new ArgumentNullException("words");
            UIntPtr errorLine;
            DictionaryHandle handle = NativeMethods.qorvane_dictionary_new(
                words, (UIntPtr)words.Length, gbk ? 1 : 0, out errorLine);
            if (handle.IsInvalid)
            {
                handle.Dispose();
                ulong line = errorLine.ToUInt64();
                if (line == 0)
                    throw new OutOfMemoryException("the library ran out of memory parsing the dictionary");
                throw new DictionaryException((int)Math.Min(line, int.MaxValue));
            }
            Handle = handle;
        }

        /// <summary>Frees the native dictionary; a call that uses it afterwards throws ObjectDisposedException.</summary>
        public void Dispose()
        {
            Handle.Dispose();
        }
    }
}
