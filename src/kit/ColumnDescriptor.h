#pragma once

#include "platform/text/Formatters.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace ledrovo
{

// What a column of a record table shows: how a value is drawn. Money cells go through the money delegate and
// may be summed in the totals footer.
enum class ColumnKind
{
    Text,
    Money,
    Date,
};

// One column of a RecordTableModel, declared once per screen: its header, the record's value (the key the
// column sorts and totals by), how that value reads as text (through the one formatter module), its
// alignment, its share of the width, and any other role the column answers (a tone, a tool tip).
//
//     using Column = ColumnDescriptor<Contact>;
//     QList<Column> columns {
//         Column::text(tr("الاسم"), [](const Contact& c) { return c.name; }),
//         Column::money(tr("الرصيد"), [](const Contact& c) { return c.balance; }).withTotal(),
//     };
template <typename T>
struct ColumnDescriptor
{
    QString header;
    ColumnKind kind = ColumnKind::Text;
    // The raw value: QString, number, QDateTime; what the column sorts, filters and totals by.
    std::function<QVariant(const T&)> value;
    // The text a cell shows for the value; the value's own text when empty.
    std::function<QString(const QVariant&)> format {};
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
    // The column's share of the table's width against the other columns' shares.
    int widthShare = 1;
    // Sums the column's values into the totals footer (money columns).
    bool isTotalled = false;
    // Any other role (Qt::ToolTipRole, Qt::DecorationRole, ...); an invalid QVariant for roles it does not know.
    std::function<QVariant(const T&, int role)> otherRole {};

    QString textOf(const QVariant& raw) const { return format ? format(raw) : raw.toString(); }

    ColumnDescriptor withTotal() const
    {
        ColumnDescriptor copy = *this;
        copy.isTotalled = true;
        return copy;
    }

    ColumnDescriptor withWidthShare(int share) const
    {
        ColumnDescriptor copy = *this;
        copy.widthShare = qMax(1, share);
        return copy;
    }

    ColumnDescriptor withRole(std::function<QVariant(const T&, int role)> answer) const
    {
        ColumnDescriptor copy = *this;
        copy.otherRole = std::move(answer);
        return copy;
    }

    static ColumnDescriptor text(const QString& header, std::function<QString(const T&)> textOf)
    {
        return ColumnDescriptor {
            .header = header, .kind = ColumnKind::Text, .value = [textOf = std::move(textOf)](const T& record) {
                return QVariant(textOf(record));
            }};
    }

    // Grouped with fixed decimals: 1234.5 → "1,234.50"; sorted by the number, not the text.
    static ColumnDescriptor money(const QString& header, std::function<double(const T&)> amountOf, int decimals = 2)
    {
        return ColumnDescriptor {
            .header = header,
            .kind = ColumnKind::Money,
            .value = [amountOf = std::move(amountOf)](const T& record) { return QVariant(amountOf(record)); },
            .format = [decimals](const QVariant& raw) { return Formatters::grouped(raw.toDouble(), decimals); },
            .alignment = Qt::AlignTrailing | Qt::AlignVCenter};
    }

    // A date with a formatter pattern (the one day form "yyyy/MM/dd" unless given, "d MMMM yyyy"); sorted by the
    // moment, not the text.
    static ColumnDescriptor date(const QString& header,
                                 std::function<QDateTime(const T&)> momentOf,
                                 const QString& pattern = QString::fromLatin1(Formatters::dayPattern))
    {
        return ColumnDescriptor {
            .header = header,
            .kind = ColumnKind::Date,
            .value = [momentOf = std::move(momentOf)](const T& record) { return QVariant(momentOf(record)); },
            .format =
                [pattern](const QVariant& raw) {
                    const QDateTime moment = raw.toDateTime();
                    return moment.isValid() ? Formatters::dateTime(moment, pattern) : QString();
                }};
    }
};

} // namespace ledrovo
