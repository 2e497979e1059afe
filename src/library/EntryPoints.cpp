#include "library/EntryPoints.h"

#include "library/Library.h"

#include <cstdio>
#include <exception>

// The load sequence runs when the host loads the library. It creates the
// application object before any window; a failure leaves the library
// unloaded (every entry point then reports it) rather than ending the host.
__attribute__((constructor)) static void lirvaLibraryLoad()
{
    try {
        lirva::library::load();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lirva_dre: the library could not be loaded: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "lirva_dre: the library could not be loaded\n");
    }
}

extern "C" {

void DBSync(void* /*ignored1*/, uintptr_t handle, void* /*ignored2*/)
{
    // A host that loads the library again after LibExit may find it still
    // mapped (the loader keeps libraries with unique symbols), so that the
    // load sequence did not run anew: run it now.
    if (!lirva::library::loaded())
        lirva::library::load();
    lirva::library::DBSync(lirva::db::Handle(handle));
}

void Ex_F_RDemonstrativoResultadoExercicio(void* /*ignored*/, bool modal)
{
    lirva::library::Ex_F_RDemonstrativoResultadoExercicio(modal);
}

void LibExit(void)
{
    lirva::library::LibExit();
}

} // extern "C"
