// The C interface of include/qorvane/qorvane_c.h, as P/Invoke sees it. Text
// crosses as UTF-8 (or GBK) byte arrays with their lengths, never as a
// string that the marshaller would turn into the system's ANSI code page.
using System;
using System.Runtime.InteropServices;

namespace Qorvane
{
    internal static class NativeMethods
    {
        // qorvane.dll on Windows, libqorvane.so on Linux: the name the
        // runtimes/*/native folders of the NuGet package hold.
        private const string Library = "qorvane";

        // Winapi is the platform's own convention: __stdcall on 32-bit
        // Windows, which the C functions use there (QORVANE_CALL of
        // qorvane_c.h) as 32-bit VBA needs, and the one convention of
        // x86-64 and of Linux. Cdecl would unbalance the stack of a 32-bit
        // process on every call.

        internal const int InvalidUtf8 = -1;
        internal const int OutOfMemory = -2;
        internal const int InternalError = -3;
        internal const int InvalidArgument = -4;

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern IntPtr qorvane_initials_readings_utf8(byte[] text, UIntPtr length, int readings,
            DictionaryHandle dictionary, byte[] output, UIntPtr outSize);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern IntPtr qorvane_initials_readings_gbk(byte[] text, UIntPtr length, int readings,
            DictionaryHandle dictionary, byte[] output, UIntPtr outSize);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern IntPtr qorvane_code_readings_utf8(byte[] text, UIntPtr length, int options,
            int maxLength, int readings, DictionaryHandle dictionary, byte[] output, UIntPtr outSize);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern IntPtr qorvane_code_readings_gbk(byte[] text, UIntPtr length, int options,
            int maxLength, int readings, DictionaryHandle dictionary, byte[] output, UIntPtr outSize);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern DictionaryHandle qorvane_dictionary_new(byte[] text, UIntPtr length, int gbk,
            out UIntPtr errorLine);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern void qorvane_dictionary_free(IntPtr dictionary);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern QueryHandle qorvane_query_new(byte[] query, UIntPtr length, out UIntPtr errorOffset);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern void qorvane_query_free(IntPtr query);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern int qorvane_match_utf8(byte[] text, UIntPtr length, QueryHandle query, int flags,
            out UIntPtr begin, out UIntPtr end);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern int qorvane_match_utf8(byte[] text, UIntPtr length, QueryHandle query, int flags,
            IntPtr begin, IntPtr end);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern IntPtr qorvane_search_key_utf8(byte[] text, UIntPtr length, byte[] output,
            UIntPtr outSize);

        [DllImport(Library, CallingConvention = CallingConvention.Winapi)]
        internal static extern IntPtr qorvane_version();
    }
}
