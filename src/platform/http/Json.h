#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <string>

namespace ledrovo
{

// JSON that is sent or stored keeps its keys in insertion order.
using Json = nlohmann::ordered_json;

inline std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

inline QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The text form of a JSON value: a string as it stands, anything else as compact JSON.
inline QString jsonText(const Json& value)
{
    return value.is_string() ? fromUtf8(value.get<std::string>()) : fromUtf8(value.dump());
}

// The value under `key` of a JSON object; none when the key is absent or null, or the value is no object.
inline const Json* presentValue(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

} // namespace ledrovo
