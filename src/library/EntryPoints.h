#pragma once
// The plug-in's exported entry points, with C linkage, as the host binds to
// them by name (dlsym). Failures leave the entry points as C++ exceptions
// derived from std::exception; the host catches them around each call.
//
//   DBSync(ignored, handle, ignored)   adopt the host's open connection (a
//                                      handle of the process's engine session)
//   Ex_F_RDemonstrativoResultadoExercicio(ignored, modal)
//                                      open the income statement window
//   LibExit()                          release everything before unloading

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LIRVA_EXPORT __attribute__((visibility("default")))

LIRVA_EXPORT void DBSync(void* ignored1, uintptr_t handle, void* ignored2);
LIRVA_EXPORT void Ex_F_RDemonstrativoResultadoExercicio(void* ignored, bool modal);
LIRVA_EXPORT void LibExit(void);

typedef void (*DBSyncProc)(void*, uintptr_t, void*);
typedef void (*Ex_F_RDemonstrativoResultadoExercicioProc)(void*, bool);
typedef void (*LibExitProc)(void);

#ifdef __cplusplus
}
#endif
