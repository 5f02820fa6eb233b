#pragma once

// What the quick-create dialog holds while it is open: the kind, the date, the lines in the order they were
// added, and the notes; and its one write, straight through the invoice repository of the container (a "draft"
// with no entry and no debt, numbered and queued for sync by the repository).
//
//     QuickInvoiceDraft draft(now);
//     const QuickInvoiceDraft::TypedLine typed = QuickInvoiceDraft::readLine(itemId, description, quantity, price);
//     if (typed.line) draft.addLine(*typed.line);
//     co_await QuickInvoiceDraft::store(container, draft.toNewInvoice(tenantId));

#include "data/database/tables/Invoices.h"
#include "data/repositories/InvoiceRecords.h"
#include "platform/money/Money.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>

namespace ledrovo
{

class ProviderContainer;

class QuickInvoiceDraft
{
public:
    struct Line
    {
        std::optional<QString> itemId {};
        QString description {};
        double quantity = 1.0;
        double unitPrice = 0.0;

        // quantity × price at the unit of a currency of `decimals`, as the stored invoice holds it.
        double amount(int decimals) const;
        Money::LineFigures figures() const;
        bool operator==(const Line&) const = default;
    };

    // A line as typed in the line dialog, or the errors shown beside its fields.
    struct TypedLine
    {
        std::optional<Line> line;
        std::optional<QString> descriptionError;
        std::optional<QString> quantityError;
        std::optional<QString> priceError;
    };

    explicit QuickInvoiceDraft(QDateTime invoiceDate);

    QString invoiceType = invoicetype::sales;
    QDateTime invoiceDate;
    QString notes;
    // The invoice is stored in the book's default currency (NewInvoice::currency); its amounts are counted at the
    // decimals of that currency's row, which the dialog reads from the currencies table.
    int decimals = Money::defaultDecimals;

    const QList<Line>& lines() const { return _lines; }
    void addLine(Line line);
    void removeLine(int index);
    double total() const;
    bool canCreate() const { return !_lines.isEmpty(); }

    // The description and the price are needed (blanks count as typed); an empty quantity is 1. A quantity or
    // price that is not a number, or is below 0, is refused beside its field.
    static TypedLine readLine(const std::optional<QString>& itemId,
                              const QString& description,
                              const QString& quantity,
                              const QString& price);
    // No discount, no tax, no contact, no due date; empty notes store none.
    NewInvoice toNewInvoice(const QString& tenantId) const;
    static QCoro::Task<Invoice> store(ProviderContainer& container, NewInvoice invoice);

private:
    QList<Line> _lines;
};

} // namespace ledrovo
