#pragma once

#include "platform/services/SecureStore.h"

#include <QMap>
#include <QObject>
#include <QString>

namespace ledrovo
{

// The secure store over the system keyring (QtKeychain: Secret Service on Linux, Credential Store on Windows).
// All entries live as one JSON object under one keyring entry. The map is read once and then kept in memory;
// changes are written back one at a time, each write carrying every change made before it started.
class KeychainSecureStore : public QObject, public SecureStore
{
    Q_OBJECT

public:
    static constexpr const char* defaultService = "Ledrovo";
    static constexpr const char* defaultEntry = "ledrovee_secure_storage";

    explicit KeychainSecureStore(QString service = QString::fromLatin1(defaultService),
                                 QString entry = QString::fromLatin1(defaultEntry));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Removes the whole keyring entry (used by tests to leave the keyring as they found it).
    QCoro::Task<> clear();

Q_SIGNALS:
    void loadFinished();
    void saveFinished();

private:
    QCoro::Task<> _ensureLoaded();
    QCoro::Task<> _persist();

    QString _service;
    QString _entry;
    QMap<QString, QString> _entries;
    bool _loaded = false;
    bool _loading = false;
    bool _saving = false;
    quint64 _changeGeneration = 0;
    quint64 _savedGeneration = 0;
};

} // namespace ledrovo
