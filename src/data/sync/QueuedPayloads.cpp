/*
 * Reads an id out of a JSON payload, or builds a payload that holds only one.
 */
#include "data/sync/QueuedPayloads.h"

namespace ledrovo::wire
{

std::optional<QString> namedId(const Json& payload, const std::string& key)
{
    const auto found = payload.find(key);
    // A null or numeric value counts as no id.
    if (found == payload.end() || !found->is_string())
        return std::nullopt;
    return fromUtf8(found->get<std::string>());
}

Json queuedId(const QString& id)
{
    Json payload = Json::object();
    payload["id"] = toUtf8(id);
    return payload;
}

} // namespace ledrovo::wire
