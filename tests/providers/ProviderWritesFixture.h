#pragma once

// The provider graph signed in to one shop, for tests of the writes the screens go through: a write's refusal is
// read as its kind, and the graph ends before the test does, so that the watched lists read again after each write
// finish their last reads.

#include "ProviderGraphFixture.h"
#include "data/errors/DataError.h"

#include <QCoreApplication>

#include <optional>

namespace ledrovo::testing
{

class ProviderWritesFixture : public ProviderGraphFixture
{
protected:
    static inline const QString shopTenant = QStringLiteral("tenant-shop");

    ProviderWritesFixture() { signIn().signIn(shopTenant); }

    // The kind of the refusal `write` ends with; none when it is taken.
    std::optional<DataErrorKind> refusalOf(QCoro::Task<> write)
    {
        try {
            wait(std::move(write));
        } catch (const DataErrorInfo& refusal) {
            return refusal.kind();
        }
        return std::nullopt;
    }

    void TearDown() override
    {
        waitForBookIdle();
        _container.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

} // namespace ledrovo::testing
