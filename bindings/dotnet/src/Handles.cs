// The native objects that a .NET caller holds: each is freed once, by its
// SafeHandle, when disposed or finalized, and never while a call uses it.
using System;
using Microsoft.Win32.SafeHandles;

namespace Qorvane
{
    internal sealed class DictionaryHandle : SafeHandleZeroOrMinusOneIsInvalid
    {
        // What the calls without a user's dictionary pass: a handle of NULL,
        // never closed, since the marshaller refuses a closed one.
        internal static readonly DictionaryHandle None = new DictionaryHandle();

        private DictionaryHandle() : base(true)
        {
        }

        protected override bool ReleaseHandle()
        {
            NativeMethods.qorvane_dictionary_free(handle);
            return true;
        }
    }

    internal sealed class QueryHandle : SafeHandleZeroOrMinusOneIsInvalid
    {
        private QueryHandle() : base(true)
        {
        }

        protected override bool ReleaseHandle()
        {
            NativeMethods.qorvane_query_free(handle);
            return true;
        }
    }
}
