// The codes: the initials code (中国 gives ZG) and the pinyin code under its
// option bits, in a reading mode, of a string or of GBK bytes.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace Qorvane
{
    /// <summary>The option bits of <see cref="Pinyin.Code(string, CodeOptions, int, ReadingMode, Dictionary)"/>.</summary>
    [Flags]
    public enum CodeOptions
    {
        None = 0,
        /// <summary>Whole syllables, not initials: 中国 gives ZHONGGUO.</summary>
        FullSyllable = 1,
        /// <summary>"?" for a character without a reading.</summary>
        MarkUnknown = 2,
        /// <summary>Keep one-byte and full-width punctuation.</summary>
        KeepAll = 4,
    }

    /// <summary>How the hanzi are read, as pinyincode --readings names the modes.</summary>
    public enum ReadingMode
    {
        /// <summary>Each character on its own, byte-exact with the codes already stored.</summary>
        Legacy = 0,
        /// <summary>Words in context: 银行 gives YH.</summary>
        Phrases = 1,
        /// <summary>A personal name, its surname read as a surname: 单雄信 gives SXX.</summary>
        Names = 2,
        /// <summary>Search keys: every reading's code, comma-joined, at most 16.</summary>
        All = 3,
    }

    /// <summary>The pinyin codes of Chinese text. Every method may be called from many threads at once.</summary>
    public static class Pinyin
    {
        /// <summary>No limit on the length of a pinyin code.</summary>
        public const int NoLimit = int.MaxValue;

        /// <summary>The library's version, "1.0.0" say.</summary>
        public static string Version
        {
            get { return Marshal.PtrToStringAnsi(NativeMethods.qorvane_version()); }
        }

        /// <summary>The initials code: 中国abc 123 gives ZGabc 123.</summary>
        /// <exception cref="ArgumentException">The text holds a lone surrogate, or a dictionary goes with the legacy mode.</exception>
        public static string Initials(string text, ReadingMode readings = ReadingMode.Legacy,
            Dictionary dictionary = null)
        {
            byte[] utf8 = Utf8.Encode(text, "text");
            DictionaryHandle handle = HandleOf(readings, dictionary);
            byte[] code = Call(utf8, (output, size) => NativeMethods.qorvane_initials_readings_utf8(
                utf8, (UIntPtr)utf8.Length, (int)readings, handle, output, size));
            GC.KeepAlive(dictionary);
            return Utf8.Decode(code, code.Length);
        }

        /// <summary>The initials code of GBK text, in GBK.</summary>
        public static byte[] Initials(byte[] gbk, ReadingMode readings = ReadingMode.Legacy,
            Dictionary dictionary = null)
        {
            if (gbk == null)
                throw new ArgumentNullException("gbk");
            DictionaryHandle handle = HandleOf(readings, dictionary);
            byte[] code = Call(gbk, (output, size) => NativeMethods.qorvane_initials_readings_gbk(
                gbk, (UIntPtr)gbk.Length, (int)readings, handle, output, size));
            GC.KeepAlive(dictionary);
            return code;
        }

        /// <summary>The initials codes of many texts, in their order.</summary>
        public static string[] Initials(IEnumerable<string> texts, ReadingMode readings = ReadingMode.Legacy,
            Dictionary dictionary = null)
        {
            if (texts == null)
                throw new ArgumentNullException("texts");
            var codes = new List<string>();
            foreach (string text in texts)
                codes.Add(Initials(text, readings, dictionary));
            return codes.ToArray();
        }

        /// <summary>The pinyin code under the option bits, cut to maxLength bytes of its GBK form
        /// (0 or less gives the empty code).</summary>
        public static string Code(string text, CodeOptions options, int maxLength = NoLimit,
            ReadingMode readings = ReadingMode.Legacy, Dictionary dictionary = null)
        {
            byte[] utf8 = Utf8.Encode(text, "text");
            DictionaryHandle handle = HandleOf(readings, dictionary);
            byte[] code = Call(utf8, (output, size) => NativeMethods.qorvane_code_readings_utf8(
                utf8, (UIntPtr)utf8.Length, (int)options, maxLength, (int)readings, handle, output, size));
            GC.KeepAlive(dictionary);
            return Utf8.Decode(code, code.Length);
        }

        /// <summary>The pinyin code of GBK text, in GBK.</summary>
        public static byte[] Code(byte[] gbk, CodeOptions options, int maxLength = NoLimit,
            ReadingMode readings = ReadingMode.Legacy, Dictionary dictionary = null)
        {
            if (gbk == null)
                throw new ArgumentNullException("gbk");
            DictionaryHandle handle = HandleOf(readings, dictionary);
            byte[] code = Call(gbk, (output, size) => NativeMethods.qorvane_code_readings_gbk(
                gbk, (UIntPtr)gbk.Length, (int)options, maxLength, (int)readings, handle, output, size));
            GC.KeepAlive(dictionary);
            return code;
        }

        /// <summary>The key of a trigram index for the search (重庆人 gives "CQR ZQR").</summary>
        public static string SearchKey(string text)
        {
            byte[] utf8 = Utf8.Encode(text, "text");
            byte[] key = Call(utf8, (output, size) => NativeMethods.qorvane_search_key_utf8(
                utf8, (UIntPtr)utf8.Length, output, size));
            return Utf8.Decode(key, key.Length);
        }

        /// <summary>The first match of a query in a text, or null (Query parses a query once for many texts).</summary>
        public static MatchSpan? Match(string text, string query)
        {
            using (var parsed = new Query(query))
                return parsed.Match(text);
        }

        /// <summary>The texts that a query matches, in their order.</summary>
        public static List<string> Filter(IEnumerable<string> texts, string query)
        {
            using (var parsed = new Query(query))
                return parsed.Filter(texts);
        }

        // The library refuses both with one error code; here each is named.
        private static DictionaryHandle HandleOf(ReadingMode readings, Dictionary dictionary)
        {
            if (readings < ReadingMode.Legacy || readings > ReadingMode.All)
                throw new ArgumentOutOfRangeException("readings", readings, "not a reading mode");
            if (dictionary == null)
                return DictionaryHandle.None;
            if (readings == ReadingMode.Legacy)
                throw new ArgumentException("the legacy code reads no words: a dictionary needs the "
                    + "reading mode Phrases, Names or All", "dictionary");
            return dictionary.Handle;
        }

        internal delegate IntPtr Coder(byte[] output, UIntPtr size);

        // As with snprintf: a first buffer that most codes fit, and when the
        // code is longer, a second call with a buffer of its length, which
        // the library answers from the result it kept.
        internal static byte[] Call(byte[] text, Coder coder)
        {
            byte[] output = new byte[text.Length * 2 + 16];
            long length = Check(coder(output, (UIntPtr)output.Length));
            if (length >= output.Length)
            {
                if (length >= int.MaxValue)
                    throw new OutOfMemoryException("the code is longer than an array can hold");
                output = new byte[length + 1];
                length = Check(coder(output, (UIntPtr)output.Length));
            }
            byte[] result = new byte[length];
            Array.Copy(output, result, length);
            return result;
        }

        private static long Check(IntPtr returned)
        {
            long length = returned.ToInt64();
            switch (length)
            {
                case NativeMethods.InvalidUtf8:
                    throw new ArgumentException("the text is not valid UTF-8");
                case NativeMethods.OutOfMemory:
                    throw new OutOfMemoryException("the library ran out of memory");
                case NativeMethods.InvalidArgument:
                    throw new ArgumentException("the library refused an argument");
                case NativeMethods.InternalError:
                    throw new InvalidOperationException("an error inside the qorvane library");
            }
            return length;
        }
    }
}
