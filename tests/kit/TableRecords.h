#pragma once

// Small records and loaders for the data table tests: an in-memory list read in pages, and pages that wait
// until the test answers them.

#include "kit/ColumnDescriptor.h"
#include "kit/RecordTableModel.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <vector>

namespace ledrovo::testing
{

struct Sale
{
    QString customer;
    double amount = 0.0;
    QDateTime soldAt;

    bool operator==(const Sale&) const = default;
};

inline QList<ColumnDescriptor<Sale>> saleColumns()
{
    using Column = ColumnDescriptor<Sale>;
    return {
        Column::text(QStringLiteral("العميل"), [](const Sale& sale) { return sale.customer; }),
        Column::money(QStringLiteral("المبلغ"), [](const Sale& sale) { return sale.amount; }).withTotal(),
        Column::date(
            QStringLiteral("التاريخ"), [](const Sale& sale) { return sale.soldAt; }, QStringLiteral("d MMMM yyyy"))};
}

// Sale n: customer "عميل n", amount n + 0.5, sold n days after 2026-01-01.
inline QList<Sale> numberedSales(int count, int first = 0)
{
    QList<Sale> sales;
    for (int number = first; number < first + count; ++number)
        sales.append(Sale {QStringLiteral("عميل %1").arg(number),
                           number + 0.5,
                           QDateTime(QDate(2026, 1, 1).addDays(number), QTime(12, 0))});
    return sales;
}

// Reads pages of a fixed list, as a repository's paged read would.
inline RecordTableModel<Sale>::PageLoader listLoader(QList<Sale> sales)
{
    return [sales](qint64 offset, int count) -> QCoro::Task<QList<Sale>> { co_return sales.mid(offset, count); };
}

// A loader whose pages wait until the test answers them, in any order.
class HeldPages
{
public:
    struct Request
    {
        qint64 offset;
        int count;
        std::shared_ptr<QPromise<QList<Sale>>> promise;
    };

    RecordTableModel<Sale>::PageLoader loader()
    {
        return [this](qint64 offset, int count) -> QCoro::Task<QList<Sale>> {
            auto promise = std::make_shared<QPromise<QList<Sale>>>();
            promise->start();
            _requests.push_back({offset, count, promise});
            QFuture<QList<Sale>> future = promise->future();
            QList<Sale> page;
            try {
                page = co_await future;
            } catch (...) {
                ++_delivered;
                throw;
            }
            ++_delivered;
            co_return page;
        };
    }

    // How many answered pages have reached the model so far.
    int delivered() const { return _delivered; }

    int size() const { return static_cast<int>(_requests.size()); }
    const Request& at(int index) const { return _requests.at(index); }

    void answer(int index, const QList<Sale>& page)
    {
        _requests.at(index).promise->addResult(page);
        _requests.at(index).promise->finish();
    }

    void fail(int index, const std::exception_ptr& error)
    {
        _requests.at(index).promise->setException(error);
        _requests.at(index).promise->finish();
    }

private:
    std::vector<Request> _requests;
    int _delivered = 0;
};

} // namespace ledrovo::testing
