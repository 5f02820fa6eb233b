/*
 * Passes channel calls on unchanged to the one FirebaseCore instance and keeps no state of its
 * own.
 */
#include "module/FirebaseCorePlugin.h"

#include "platform/services/FirebaseCore.h"

namespace ledrovo
{

QVariant FirebaseCorePlugin::handleChannelCall(const QString& method, const QVariantMap& arguments)
{
    return FirebaseCore::instance().handleChannelCall(method, arguments);
}

} // namespace ledrovo

void FirebaseCorePluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar)
{
    // The unique_ptr gives the new plug-in's ownership away to publish().
    ledrovo::fromRegistrarRef(registrar).publish(std::make_unique<ledrovo::FirebaseCorePlugin>());
}
