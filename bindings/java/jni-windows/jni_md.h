/* The machine-dependent part of <jni.h> for 64-bit Windows, for building
 * the JNI library with MinGW-w64 against the JDK headers of the build
 * machine: Debian's JDK has only Linux's jni_md.h, and Windows differs in
 * how the functions are exported and called. jint is 32 bits and jlong 64
 * on both. */
#ifndef QORVANE_JNI_MD_H
#define QORVANE_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef int jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
