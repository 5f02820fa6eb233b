#pragma once

// The Firebase core plug-in: answers the core's channel calls ("initializeCore", "initializeApp") through the
// program's Firebase core, under "firebase_core".

#include "platform/services/PluginRegistry.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace ledrovo
{

class FirebaseCorePlugin : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Throws std::invalid_argument for a method the core does not know.
    QVariant handleChannelCall(const QString& method, const QVariantMap& arguments);
};

} // namespace ledrovo

extern "C" {
void FirebaseCorePluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar);
}
