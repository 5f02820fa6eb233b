#pragma once

#include <QString>
#include <QVariantMap>

namespace ledrovo
{

// The options one Firebase app is initialised with.
struct FirebaseOptions
{
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;
};

// Our inactive stand-in for the Firebase core: it keeps the options of the one default app and answers the
// two channel calls of the core plug-in ("initializeCore", "initializeApp"). Nothing is sent anywhere.
//
//     FirebaseCore::instance().initializeApp(DefaultFirebaseOptions::currentPlatform());
class FirebaseCore
{
public:
    static inline const QString defaultAppName = QStringLiteral("[DEFAULT]");

    static FirebaseCore& instance();

    // Initialises the default app once; later calls keep the first options.
    void initializeApp(const FirebaseOptions& options);
    bool isInitialized() const { return _isInitialized; }
    FirebaseOptions options() const { return _options; }

    // Answers a channel call: "initializeCore" gives the list of initialised apps, "initializeApp" initialises
    // the app from the arguments and gives its description. Throws std::invalid_argument for other methods.
    QVariant handleChannelCall(const QString& method, const QVariantMap& arguments);

private:
    FirebaseCore() = default;
    QVariantMap describeApp() const;

    bool _isInitialized = false;
    FirebaseOptions _options;
};

} // namespace ledrovo
