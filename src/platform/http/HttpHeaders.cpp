/*
 * Keeps headers as a flat list searched from the front, with set() seeing to it that no two
 * entries have names that differ only in case.
 */
#include "platform/http/HttpHeaders.h"

namespace ledrovo
{

namespace
{

bool sameName(const QByteArray& left, const QByteArray& right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<QPair<QByteArray, QByteArray>> headers)
{
    for (const auto& [name, value] : headers)
        set(name, value);
}

// A name already there keeps its place and its first spelling: setting "accept" after "Accept"
// changes only the value. The constructor goes through here too, so of repeated names the last
// value wins.
void HttpHeaders::set(const QByteArray& name, const QByteArray& value)
{
    for (auto& entry : _entries) {
        if (sameName(entry.first, name)) {
            entry.second = value;
            return;
        }
    }
    _entries.append({name, value});
}

void HttpHeaders::remove(const QByteArray& name)
{
    _entries.removeIf([&name](const auto& entry) { return sameName(entry.first, name); });
}

bool HttpHeaders::contains(const QByteArray& name) const
{
    return value(name).has_value();
}

std::optional<QByteArray> HttpHeaders::value(const QByteArray& name) const
{
    for (const auto& entry : _entries) {
        if (sameName(entry.first, name))
            return entry.second;
    }
    return std::nullopt;
}

} // namespace ledrovo
