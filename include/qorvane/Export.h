/* QORVANE_API marks what the library exports. The library is built with
 * hidden visibility, so whatever lacks the mark stays inside it. Plain
 * preprocessor, so that C includes it too. */
#ifndef QORVANE_EXPORT_H
#define QORVANE_EXPORT_H

#define QORVANE_API __attribute__((visibility("default")))

#endif
