#pragma once

// One signed-in installation whose every request passes a server that can answer badly on purpose, placed in
// front of the stand-in, and what a test reads of both sides: the contacts the stand-in holds for the business
// (asked without the program's client) and the version the book stored.

#include "SyncInstallation.h"
#include "data/database/dao/SyncDao.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/HostileServer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace ledrovo::testing
{

// The routes the hostile answers are set on.
const QString contactsRoute = QStringLiteral("POST /api/v1/contacts");
const QString pullRoute = QStringLiteral("POST /api/v1/sync/pull");

class HostileServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tokens = server.registerAccount(ownerEmail());
        installation.logIn(ownerEmail());
        tenantId = installation.tenantId();
    }

    static QString ownerEmail() { return QStringLiteral("owner@example.com"); }

    Contact addContact(const QString& name)
    {
        NewContact contact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = name};
        return testsupport::waitForTask(installation.contacts().createContact(contact));
    }

    QJsonArray serverContactItems()
    {
        const testsupport::CloudServerProcess::Answer answer
            = server.call(QStringLiteral("GET"),
                          QStringLiteral("/api/v1/contacts"),
                          {},
                          tokens.value(QStringLiteral("access_token")).toString().toUtf8());
        return answer.body.toObject().value(QStringLiteral("items")).toArray();
    }

    qint64 storedVersion()
    {
        SyncDao syncDao(installation.database());
        return testsupport::waitForTask(syncDao.getServerSyncVersion(tenantId));
    }

    testsupport::CloudServerProcess server;
    testsupport::HostileServer hostile {server.port()};
    SyncInstallation installation {hostile.baseUrl()};
    QJsonObject tokens;
    QString tenantId;
};

} // namespace ledrovo::testing
