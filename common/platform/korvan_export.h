// Export and calling-convention macros shared by every library.
//
// KORVAN_EXPORT marks a function or object as part of a library's public
// interface; everything else is hidden (-fvisibility=hidden), and each
// library's version script keeps its dynamic symbol table to the names in its
// exports list. The calling-convention macros stay in every declaration so
// that a 32-bit Windows build keeps stdcall/cdecl; on Linux x86-64 they are
// empty.
#pragma once

#if defined(_WIN32)
#define KORVAN_EXPORT __declspec(dllexport)
#define KORVAN_STDCALL __stdcall
#define KORVAN_CDECL __cdecl
#else
#define KORVAN_EXPORT __attribute__((visibility("default")))
#define KORVAN_STDCALL
#define KORVAN_CDECL
#endif

#ifdef __cplusplus
#define KORVAN_EXTERN_C extern "C"
#else
#define KORVAN_EXTERN_C
#endif
