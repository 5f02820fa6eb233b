/*
 * Turns a caught exception into a sentence for the user, through the installed functions when
 * there are any and a general sentence otherwise.
 */
#include "kit/FailureWording.h"

#include "platform/services/AppLogger.h"

#include <atomic>

namespace ledrovo
{

namespace FailureWording
{

namespace
{

std::atomic<Report> installedReport {nullptr};
std::atomic<ForUser> installedForUser {nullptr};

QString general()
{
    return QStringLiteral("تعذّر إكمال العملية");
}

} // namespace

// Passing nullptr brings the general sentence back.
void install(Report report, ForUser forUser)
{
    installedReport = report;
    installedForUser = forUser;
}

QString report(const QString& context, const std::exception_ptr& error)
{
    // Loaded once, so the pointer tested is the pointer called.
    if (const Report wording = installedReport.load())
        return wording(context, error);
    // No failure gives an empty text and no log entry.
    if (!error)
        return {};
    AppLogger::e(context, error);
    return general();
}

QString forUser(const std::exception_ptr& error)
{
    if (const ForUser wording = installedForUser.load())
        return wording(error);
    return error ? general() : QString();
}

} // namespace FailureWording

} // namespace ledrovo
