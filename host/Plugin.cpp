/*
 * Loads the plug-in with dlopen, resolving all its symbols at load time and keeping them out of
 * the global namespace, binds its three entry points by name, and finds the default library from
 * the running program's path.
 */
#include "host/Plugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace lirva::host {

namespace {

template <typename Proc> Proc bind(void* handle, const char* name, const std::string& path)
{
    // Clears any earlier error before dlsym.
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol)
        throw PluginError("The plug-in " + path + " does not export " + name);
    return reinterpret_cast<Proc>(symbol);
}

} // namespace

Plugin::Plugin(const std::string& path)
{
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = dlerror();
        throw PluginError("Cannot load the plug-in " + path + ": " +
                          (reason ? reason : "unknown reason"));
    }
    try {
        DBSync = bind<DBSyncProc>(m_handle, "DBSync", path);
        Ex_F_RDemonstrativoResultadoExercicio = bind<Ex_F_RDemonstrativoResultadoExercicioProc>(
            m_handle, "Ex_F_RDemonstrativoResultadoExercicio", path);
        LibExit = bind<LibExitProc>(m_handle, "LibExit", path);
    } catch (...) {
        dlclose(m_handle);
        throw;
    }
}

Plugin::~Plugin()
{
    if (m_handle)
        dlclose(m_handle);
}

std::string Plugin::defaultPath()
{
    char self[PATH_MAX];
    // readlink writes no terminating zero; n serves as the length. On failure the bare name is
    // returned, which dlopen looks up on the library search path.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "liblirva_dre.so";
    std::string folder(self, std::size_t(n));
    // Keeps the trailing slash: "/opt/x/bin/lirva-host" becomes "/opt/x/bin/".
    folder.erase(folder.rfind('/') + 1);
    const std::string beside = folder + "liblirva_dre.so";
#ifdef LIRVA_PLUGIN_RELDIR
    // Installed, the plug-in sits in the library folder relative to the host.
    if (access(beside.c_str(), F_OK) != 0)
        return folder + LIRVA_PLUGIN_RELDIR "/liblirva_dre.so";
#endif
    return beside;
}

} // namespace lirva::host
