#pragma once

namespace ledrovo
{

class PluginRegistry;

// Registers the platform's seven plug-ins, each through its C entry with the registrar of its name, in
// this order: connectivity, file selector, Firebase core, secure storage, share, SQLite library,
// URL launcher.
void registerAllPlugins(PluginRegistry& registry);

} // namespace ledrovo
