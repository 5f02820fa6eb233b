/*
 * Turns Qt texts and times into JSON values, keeping an absent text (null) apart from an empty
 * one.
 */
#include "data/repositories/SyncPayload.h"

namespace ledrovo::syncpayload
{

nlohmann::ordered_json text(const QString& value)
{
    return value.toStdString();
}

nlohmann::ordered_json text(const std::optional<QString>& value)
{
    return value ? text(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json dateTime(const QDateTime& value)
{
    QString iso = value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    // The format itself writes no zone, so UTC is marked here.
    if (value.timeSpec() == Qt::UTC)
        iso += QLatin1Char('Z');
    return iso.toStdString();
}

} // namespace ledrovo::syncpayload
