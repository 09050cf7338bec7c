/*
 * Answers a host's questions about the module and makes its objects. Each class query selects a
 * class by index through classAt and builds one PClassInfo2 from pluginIdentity(); the plain and
 * wide variants are both derived from it. createInstance walks the same index range to match a
 * class ID. The factory is a single function-local static whose reference count rises on acquire
 * and queryInterface but never frees it.
 */
#include "Vst3Factory.h"

#include "PluginIdentity.h"
#include "Vst3Component.h"
#include "Vst3Controller.h"

#include <HostCallBoundary.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstring>

namespace vst3_adapter
{
    using namespace Steinberg;

    namespace
    {
        // Must equal the number of classes classAt can tell apart; every caller bounds its index
        // by this before asking classAt.
        constexpr int32 classCount = 2;

        struct ClassEntry
        {
            const FUID& cid;
            const char* category;
            FUnknown* (*create)();
        };

        // Index 0 is the component and any other index the controller, so the range check belongs
        // to the callers.
        ClassEntry classAt (int32 index)
        {
            const auto& identity = pluginIdentity();
            if (index == 0)
                return {identity.componentClass, kVstAudioEffectClass, &Vst3Component::create};
            return {identity.controllerClass, kVstComponentControllerClass, &Vst3Controller::create};
        }

        // An ASCII field into a UTF-16 one of the same length, always terminated.
        template <size_t size> void copyWidened (const char8 (&from)[size], char16 (&to)[size])
        {
            // Stops one unit short of the end to leave room for the terminator: with size 4 and
            // "abcdef", it copies "abc" and writes 0 at index 3.
            size_t i = 0;
            for (; i + 1 < size && from[i] != 0; ++i)
                to[i] = static_cast<char16> (static_cast<unsigned char> (from[i]));
            to[i] = 0;
        }

        PClassInfo2 classInfo2At (int32 index)
        {
            const auto& identity = pluginIdentity();
            const auto entry = classAt (index);
            TUID cid;
            entry.cid.toTUID (cid);
            // Flags 0 and the same categories on both classes, as JUCE's wrapper gave them.
            return PClassInfo2 (cid, PClassInfo::kManyInstances, entry.category, identity.name, 0, identity.categories,
                                identity.vendor, identity.version, kVstVersionString);
        }
    } // namespace

    Vst3Factory* Vst3Factory::acquire()
    {
        // Not deleted on its last release: hosts are known to use a factory after releasing it.
        // A static lives until the module is unloaded, after which nothing of it can be called.
        static Vst3Factory factory;
        // Each caller gets its own reference, but the static's lifetime never depends on the
        // count.
        factory.addRef();
        return &factory;
    }

    tresult PLUGIN_API Vst3Factory::queryInterface (const TUID interfaceId, void** obj)
    {
        if (obj == nullptr)
            return kInvalidArgument;
        // All four interface IDs are answered with the same IPluginFactory3 pointer, since each
        // earlier factory interface is a base of it.
        if (FUnknownPrivate::iidEqual (interfaceId, IPluginFactory3::iid) ||
            FUnknownPrivate::iidEqual (interfaceId, IPluginFactory2::iid) ||
            FUnknownPrivate::iidEqual (interfaceId, IPluginFactory::iid) ||
            FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid))
        {
            addRef();
            *obj = static_cast<IPluginFactory3*> (this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API Vst3Factory::addRef() { return ++references; }

    uint32 PLUGIN_API Vst3Factory::release()
    {
        const auto left = references.load();
        // The count stops at zero instead of wrapping around, and reaching zero deletes nothing.
        return left > 0 ? --references : 0u;
    }

    tresult PLUGIN_API Vst3Factory::getFactoryInfo (PFactoryInfo* info)
    {
        if (info == nullptr)
            return kInvalidArgument;
        const auto& identity = pluginIdentity();
        *info = PFactoryInfo (identity.vendor, identity.url, identity.email, PFactoryInfo::kUnicode);
        return kResultOk;
    }

    int32 PLUGIN_API Vst3Factory::countClasses() { return classCount; }

    tresult PLUGIN_API Vst3Factory::getClassInfo (int32 index, PClassInfo* info)
    {
        if (info == nullptr || index < 0 || index >= classCount)
            return kInvalidArgument;
        // Built in full and cut down to the four fields PClassInfo has, so both queries report the
        // same values.
        const auto full = classInfo2At (index);
        *info = PClassInfo (full.cid, full.cardinality, full.category, full.name);
        return kResultOk;
    }

    tresult PLUGIN_API Vst3Factory::getClassInfo2 (int32 index, PClassInfo2* info)
    {
        if (info == nullptr || index < 0 || index >= classCount)
            return kInvalidArgument;
        *info = classInfo2At (index);
        return kResultOk;
    }

    tresult PLUGIN_API Vst3Factory::getClassInfoUnicode (int32 index, PClassInfoW* info)
    {
        if (info == nullptr || index < 0 || index >= classCount)
            return kInvalidArgument;
        // Field by field rather than PClassInfoW::fromAscii, whose copies write a terminator one
        // unit past a full field.
        const auto ascii = classInfo2At (index);
        // Zero-initialised, so any field not copied below stays empty.
        PClassInfoW wide{};
        std::memcpy (wide.cid, ascii.cid, sizeof (TUID));
        wide.cardinality = ascii.cardinality;
        // Category and subCategories remain char arrays in PClassInfoW, so they are copied byte
        // for byte and only the text fields are widened.
        std::memcpy (wide.category, ascii.category, sizeof (wide.category));
        std::memcpy (wide.subCategories, ascii.subCategories, sizeof (wide.subCategories));
        wide.classFlags = ascii.classFlags;
        copyWidened (ascii.name, wide.name);
        copyWidened (ascii.vendor, wide.vendor);
        copyWidened (ascii.version, wide.version);
        copyWidened (ascii.sdkVersion, wide.sdkVersion);
        *info = wide;
        return kResultOk;
    }

    tresult PLUGIN_API Vst3Factory::createInstance (FIDString cid, FIDString interfaceId, void** obj)
    {
        // The whole body runs inside guardHostCall, with kResultFalse as its fallback result.
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               if (obj == nullptr)
                                                   return kInvalidArgument;
                                               *obj = nullptr;
                                               if (cid == nullptr || interfaceId == nullptr)
                                                   return kInvalidArgument;
                                               for (int32 index = 0; index < classCount; ++index)
                                               {
                                                   const auto entry = classAt (index);
                                                   TUID wanted;
                                                   entry.cid.toTUID (wanted);
                                                   if (std::memcmp (wanted, cid, sizeof (TUID)) != 0)
                                                       continue;
                                                   // The reference that create hands back is released
                                                   // right after the query, so on success the caller
                                                   // holds only the one queryInterface added.
                                                   auto* created = entry.create();
                                                   const auto result = created->queryInterface (interfaceId, obj);
                                                   created->release();
                                                   // Any failed query is reported as kNoInterface.
                                                   return result == kResultOk ? kResultOk : kNoInterface;
                                               }
                                               // A class ID matching neither class also gives
                                               // kNoInterface.
                                               return kNoInterface;
                                           });
    }

    // The host context is accepted but never stored or used.
    tresult PLUGIN_API Vst3Factory::setHostContext (FUnknown*) { return kResultOk; }
} // namespace vst3_adapter
