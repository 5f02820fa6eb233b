#pragma once

// Values of the pending-sync payloads that the repositories queue. Payloads are
// nlohmann::ordered_json objects built key by key, so the server receives the keys in the
// order each repository writes them.

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace ledrovo::syncpayload
{

nlohmann::ordered_json text(const QString& value);
// JSON null when there is no text.
nlohmann::ordered_json text(const std::optional<QString>& value);
// Local time as "2025-01-31T14:05:00.000" (no zone suffix); a UTC time ends in "Z".
nlohmann::ordered_json dateTime(const QDateTime& value);

} // namespace ledrovo::syncpayload
