#pragma once

// Waiting for a book to fall idle before it closes. A coroutine still waiting on the database worker when a test
// ends is never resumed, and its frame (with what it holds) leaks. Waiting for one last read is not enough: its
// answer runs the event loop, and what runs there may start new reads.
//
//     qDeleteAll(screens);
//     testsupport::waitForDatabaseIdle(*book);
//     container.reset();

#include "platform/sql/Database.h"
#include "support/WaitForTask.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace testsupport
{

// Until every call started on the database has resumed and a pass of the event loop starts no other.
inline void waitForDatabaseIdle(const ledrovo::sql::Database& database)
{
    do {
        if (!eventually([&database] { return database.callsInFlight() == 0; })) {
            ADD_FAILURE() << database.callsInFlight() << " database calls still waiting";
            return;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    } while (database.callsInFlight() > 0);
}

} // namespace testsupport
