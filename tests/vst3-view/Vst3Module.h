#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <string>

// A VST3 module loaded as a host loads one: the shared object opened, ModuleEntry called, the
// factory taken; and on destruction the factory released, ModuleExit called and the object closed.
class Vst3Module
{
public:
    // factory() is null when the file can't be loaded or offers no factory.
    explicit Vst3Module (const std::string& sharedObjectPath);
    ~Vst3Module();

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    Steinberg::IPluginFactory* factory() const { return pluginFactory; }

private:
    void* library = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
};
