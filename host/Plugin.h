#pragma once
// The plug-in as the host sees it: a shared library opened with dlopen and
// its three entry points found by name.

#include "library/EntryPoints.h"

#include <stdexcept>
#include <string>

namespace lirva::host {

class PluginError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Plugin
{
public:
    // Loads the library (its load sequence runs now) and binds the entry
    // points. Throws PluginError when it cannot be loaded or lacks one.
    explicit Plugin(const std::string& path);
    // Unloads the library; LibExit must have been called.
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    DBSyncProc DBSync = nullptr;
    Ex_F_RDemonstrativoResultadoExercicioProc Ex_F_RDemonstrativoResultadoExercicio = nullptr;
    LibExitProc LibExit = nullptr;

    // The plug-in next to the running program.
    static std::string defaultPath();

private:
    void* m_handle = nullptr;
};

} // namespace lirva::host
