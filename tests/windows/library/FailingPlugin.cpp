// A plug-in whose DBSync fails, for the host's handling of failures that
// leave an entry point. LibExit leaves a mark in the file named by
// LIRVA_TEST_LIBEXIT_MARK.
#include "library/EntryPoints.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern "C" {

void DBSync(void*, uintptr_t, void*)
{
    throw std::runtime_error("servidor indisponível");
}

void Ex_F_RDemonstrativoResultadoExercicio(void*, bool) {}

void LibExit(void)
{
    if (const char* mark = std::getenv("LIRVA_TEST_LIBEXIT_MARK"))
        if (std::FILE* f = std::fopen(mark, "w"))
            std::fclose(f);
}

} // extern "C"
