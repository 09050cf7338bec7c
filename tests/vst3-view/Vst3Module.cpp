/*
 * Loads a VST3 shared object with dlopen, calls ModuleEntry with the library handle when the
 * module exports it, then takes the factory from GetPluginFactory. The destructor undoes these
 * steps in reverse order.
 */
#include "Vst3Module.h"

#include <dlfcn.h>

namespace
{
    template <typename Function> Function symbol (void* library, const char* name)
    {
        return reinterpret_cast<Function> (dlsym (library, name));
    }
} // namespace

Vst3Module::Vst3Module (const std::string& sharedObjectPath)
    : library (dlopen (sharedObjectPath.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (library == nullptr)
        return;
    // Linux modules get the library's handle before anything else.
    if (const auto moduleEntry = symbol<bool (*) (void*)> (library, "ModuleEntry"))
    {
        // When ModuleEntry returns false, no factory is taken and entered stays false, so the
        // destructor skips ModuleExit.
        entered = moduleEntry (library);
        if (!entered)
            return;
    }
    if (const auto getFactory = symbol<Steinberg::IPluginFactory* (*)()> (library, "GetPluginFactory"))
        pluginFactory = getFactory();
}

Vst3Module::~Vst3Module()
{
    if (pluginFactory != nullptr)
        pluginFactory->release();
    if (library == nullptr)
        return;
    if (entered)
        if (const auto moduleExit = symbol<bool (*)()> (library, "ModuleExit"))
            moduleExit();
    dlclose (library);
}
