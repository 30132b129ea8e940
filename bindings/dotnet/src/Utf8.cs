// A .NET string is UTF-16 and may hold a lone surrogate, which UTF-8 cannot
// carry; Encoding.UTF8 would make it U+FFFD without a word, so the text is
// checked first and a lone surrogate named by its index, as the Java and
// Python bindings do.
using System;
using System.Text;

namespace Qorvane
{
    internal static class Utf8
    {
        private static readonly UTF8Encoding Strict = new UTF8Encoding(false, true);

        internal static byte[] Encode(string text, string what)
        {
            if (text == null)
                throw new ArgumentNullException(what);
            for (int i = 0; i < text.Length; i++)
            {
                char c = text[i];
                if (char.IsHighSurrogate(c) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1]))
                    i++;
                else if (char.IsSurrogate(c))
                    throw new ArgumentException(string.Format(
                        "{0}: lone surrogate U+{1:X4} at index {2} is not valid UTF-16", what, (int)c, i), what);
            }
            return Strict.GetBytes(text);
        }

        internal static string Decode(byte[] bytes, int length)
        {
            return Strict.GetString(bytes, 0, length);
        }

        // The index in UTF-16 units of the code point at codePoints, for
        // the spans of the search, which the library counts in code points.
        internal static int Utf16Index(string text, int codePoints)
        {
            int index = 0;
            for (int n = 0; n < codePoints && index < text.Length; n++)
                index += char.IsHighSurrogate(text[index]) && index + 1 < text.Length
                         && char.IsLowSurrogate(text[index + 1]) ? 2 : 1;
            return index;
        }
    }
}
