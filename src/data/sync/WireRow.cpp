/*
 * Gives single values their JSON form, which the header's templates build whole rows from, and
 * fits a payload to a row in that form: completeWith fills in missing keys, leaveOutUnchanged
 * drops those that repeat the row.
 */
#include "data/sync/WireRow.h"

#include "platform/services/LocalZoneRules.h"

#include <QSet>

namespace ledrovo::wire
{

bool isBookkeeping(const QString& sqlName)
{
    static const QSet<QString> columns {QStringLiteral("is_synced"),
                                        QStringLiteral("version"),
                                        QStringLiteral("server_version"),
                                        QStringLiteral("created_at"),
                                        QStringLiteral("updated_at"),
                                        QStringLiteral("deleted_at")};
    return columns.contains(sqlName);
}

void completeWith(Json& payload, const Json& wireRow)
{
    // A key the payload holds with null counts as present, so a value cleared on purpose is not
    // filled in again.
    for (const auto& [key, value] : wireRow.items()) {
        if (!payload.contains(key))
            payload[key] = value;
    }
}

void leaveOutUnchanged(Json& payload, const Json& wireRow, const QStringList& kept)
{
    // erase returns the field after the removed one, so the loop steps on by itself only when a
    // field stays.
    for (auto field = payload.begin(); field != payload.end();) {
        const auto held = wireRow.find(field.key());
        // Numbers are compared by value, so 5 in the row and 5.0 in the payload are the same. A
        // field the row does not name is kept.
        const bool same = held != wireRow.end()
            && (*held == *field
                || (held->is_number() && field->is_number() && held->get<double>() == field->get<double>()));
        if (same && !kept.contains(fromUtf8(field.key())))
            field = payload.erase(field);
        else
            ++field;
    }
}

Json encode(const QString& value)
{
    return toUtf8(value);
}

Json encode(qint64 value)
{
    return value;
}

Json encode(double value)
{
    return value;
}

Json encode(bool value)
{
    return value;
}

// Local time without a zone designator, as the payloads the local writers queue.
Json encode(const QDateTime& value)
{
    QString iso = value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    // Only a UTC value is marked, as in 2024-01-31T10:00:00.000Z; without the Z it would read as
    // local time.
    if (value.timeSpec() == Qt::UTC)
        iso += QLatin1Char('Z');
    return toUtf8(iso);
}

Json encodeStoredTime(qint64 secondsSinceEpoch)
{
    return encode(LocalZoneRules::at(secondsSinceEpoch));
}

} // namespace ledrovo::wire
