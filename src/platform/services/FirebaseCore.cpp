/*
 * Keeps the options of a single app for the whole process and answers two channel methods from
 * them. Direct callers and the "initializeApp" method both go through initializeApp, where the
 * first options win, and describeApp turns what was kept into nested maps for the replies.
 */
#include "platform/services/FirebaseCore.h"

#include <stdexcept>

namespace ledrovo
{

FirebaseCore& FirebaseCore::instance()
{
    // Built on the first call and shared by every later one; C++ runs this initialisation once
    // even when threads race for it.
    static FirebaseCore core;
    return core;
}

void FirebaseCore::initializeApp(const FirebaseOptions& options)
{
    // A repeat call is silently ignored, even when its options differ.
    if (_isInitialized)
        return;
    _options = options;
    _isInitialized = true;
}

QVariant FirebaseCore::handleChannelCall(const QString& method, const QVariantMap& arguments)
{
    // Before initialisation the list is empty, rather than holding an app with blank options.
    if (method == QStringLiteral("initializeCore"))
        return _isInitialized ? QVariantList {describeApp()} : QVariantList {};
    if (method == QStringLiteral("initializeApp")) {
        const QVariantMap options = arguments.value(QStringLiteral("options")).toMap();
        initializeApp(FirebaseOptions {options.value(QStringLiteral("apiKey")).toString(),
                                       options.value(QStringLiteral("appId")).toString(),
                                       options.value(QStringLiteral("messagingSenderId")).toString(),
                                       options.value(QStringLiteral("projectId")).toString(),
                                       options.value(QStringLiteral("authDomain")).toString(),
                                       options.value(QStringLiteral("storageBucket")).toString()});
        // Describes the kept options, so a second call with others gets the first ones back.
        return describeApp();
    }
    throw std::invalid_argument("Unknown Firebase core call: " + method.toStdString());
}

QVariantMap FirebaseCore::describeApp() const
{
    return {{QStringLiteral("name"), defaultAppName},
            {QStringLiteral("options"),
             QVariantMap {{QStringLiteral("apiKey"), _options.apiKey},
                          {QStringLiteral("appId"), _options.appId},
                          {QStringLiteral("messagingSenderId"), _options.messagingSenderId},
                          {QStringLiteral("projectId"), _options.projectId},
                          {QStringLiteral("authDomain"), _options.authDomain},
                          {QStringLiteral("storageBucket"), _options.storageBucket}}}};
}

} // namespace ledrovo
