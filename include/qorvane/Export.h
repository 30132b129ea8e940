/* QORVANE_API marks what the library exports. Plain preprocessor, so that
 * C includes it too.
 *
 * On Windows the DLL exports what it marks dllexport; a program that links
 * the DLL sees dllimport, and one that links the static library defines
 * QORVANE_STATIC (the CMake target Qorvane::qorvane_static does). Elsewhere
 * the library is built with hidden visibility, so whatever lacks the mark
 * stays inside it. */
#ifndef QORVANE_EXPORT_H
#define QORVANE_EXPORT_H

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(QORVANE_STATIC)
#define QORVANE_API
#elif defined(QORVANE_BUILDING)
#define QORVANE_API __declspec(dllexport)
#else
#define QORVANE_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define QORVANE_API __attribute__((visibility("default")))
#else
#define QORVANE_API
#endif

#endif
