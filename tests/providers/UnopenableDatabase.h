#pragma once

#include "data/database/AppDatabase.h"
#include "platform/state/Providers.h"
#include "providers/DatabaseProviders.h"

#include <QFile>

namespace ledrovo::testing
{

// Makes the container's database one whose file can never open (its folder is a plain file), so that every
// statement fails.
inline void overrideWithUnopenableDatabase(ProviderContainer& container, const QString& folder)
{
    const QString blocker = folder + QStringLiteral("/blocked");
    QFile file(blocker);
    if (file.open(QIODevice::WriteOnly))
        file.close();
    container.overrideWith(databaseProvider, [blocker](Ref&) {
        return std::make_shared<AppDatabase>([blocker] { return blocker + QStringLiteral("/ledrovo.db"); });
    });
}

} // namespace ledrovo::testing
