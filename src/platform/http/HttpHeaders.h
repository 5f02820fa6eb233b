#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

namespace ledrovo
{

// Request or response headers in the order they were set; names compare case-insensitively.
class HttpHeaders
{
public:
    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<QPair<QByteArray, QByteArray>> headers);

    void set(const QByteArray& name, const QByteArray& value);
    void remove(const QByteArray& name);
    bool contains(const QByteArray& name) const;
    std::optional<QByteArray> value(const QByteArray& name) const;
    const QList<QPair<QByteArray, QByteArray>>& entries() const { return _entries; }

private:
    QList<QPair<QByteArray, QByteArray>> _entries;
};

} // namespace ledrovo
