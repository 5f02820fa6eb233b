#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace testsupport
{

// Pumps the event loop until the predicate holds or the time-out passes; returns the predicate's last value.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

// A fresh temporary folder for one test; removed when the test ends.
class TemporaryFolder
{
public:
    TemporaryFolder();
    QString path() const { return _dir.path(); }
    QString filePath(const QString& name) const { return _dir.filePath(name); }

private:
    QTemporaryDir _dir;
};

} // namespace testsupport
