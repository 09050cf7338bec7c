/*
 * Loads one bundle into a fresh lilv world and looks up a plug-in by URI. The world owns the
 * plugin pointer handed out, so that pointer lives until the destructor frees the world.
 */
#include "Lv2HostWorld.h"

Lv2HostWorld::Lv2HostWorld() : Lv2HostWorld (bundleFolder(), pluginUri) {}

Lv2HostWorld::Lv2HostWorld (const std::string& bundleToLoad, const std::string& uriToFind)
    : lilvWorld (lilv_world_new())
{
    auto* bundle = lilv_new_file_uri (lilvWorld, nullptr, (bundleToLoad + "/").c_str());
    lilv_world_load_bundle (lilvWorld, bundle);
    lilv_node_free (bundle);

    auto* uri = lilv_new_uri (lilvWorld, uriToFind.c_str());
    found = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (lilvWorld), uri);
    lilv_node_free (uri);
}

Lv2HostWorld::~Lv2HostWorld() { lilv_world_free (lilvWorld); }

std::string Lv2HostWorld::bundleFolder() { return CORVANE_LV2_BUNDLE; }

uint32_t Lv2HostWorld::portIndex (const std::string& symbol) const
{
    if (found == nullptr)
        return 0;
    auto* name = lilv_new_string (lilvWorld, symbol.c_str());
    const auto* port = lilv_plugin_get_port_by_symbol (found, name);
    lilv_node_free (name);
    // An unknown symbol gives the port count, one past the last index; without a plug-in every
    // symbol gives 0.
    return port != nullptr ? lilv_port_get_index (found, port) : lilv_plugin_get_num_ports (found);
}
