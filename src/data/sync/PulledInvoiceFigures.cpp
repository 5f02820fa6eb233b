#include "data/sync/PulledInvoiceFigures.h"

#include "data/database/tables/Tenants.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/PageDecimals.h"
#include "data/sync/SyncedTables.h"
#include "platform/money/Money.h"

#include <QHash>

#include <array>

namespace ledrovo
{

namespace
{

// An invoice's four figures in the order of Money::InvoiceTotals, under the keys the server names them by.
using Figures = std::array<double, 4>;
const std::array<const char*, 4> figureKeys {"subtotal", "discount_amount", "tax_amount", "total_amount"};

Figures figuresOf(const Invoice& invoice)
{
    return {invoice.subtotal, invoice.discountAmount, invoice.taxAmount, invoice.totalAmount};
}

Figures figuresOf(const InvoicesCompanion& row)
{
    return {row.subtotal.value(), row.discountAmount.value(), row.taxAmount.value(), row.totalAmount.value()};
}

Figures figuresOf(const Money::InvoiceTotals& totals)
{
    return {totals.subtotal, totals.discount, totals.tax, totals.total};
}

bool names(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && !found->is_null();
}

// A line as its amounts follow from it.
struct LineFiguresRead
{
    QString id {};
    Money::LineFigures typed {};
    double lineTotal = 0.0;
};

LineFiguresRead lineOf(const InvoiceLine& line)
{
    return {line.id, {line.quantity, line.unitPrice, line.discountPercent, line.taxPercent}, line.lineTotal};
}

// Where each column a line's figures follow from stands among a pulled line's values.
struct LineColumns
{
    qsizetype id = -1;
    qsizetype quantity = -1;
    qsizetype unitPrice = -1;
    qsizetype discountPercent = -1;
    qsizetype taxPercent = -1;
    qsizetype lineTotal = -1;
};

const LineColumns& lineColumns()
{
    static const LineColumns columns = [] {
        const QList<sql::Column>& all = InvoiceLine::columns();
        const auto at = [&all](const char* name) {
            for (qsizetype index = 0; index < all.size(); ++index) {
                if (all.at(index).sqlName() == QLatin1String(name))
                    return index;
            }
            throw std::logic_error(std::string("An invoice line has no column ") + name);
        };
        return LineColumns {
            at("id"), at("quantity"), at("unit_price"), at("discount_percent"), at("tax_percent"), at("line_total")};
    }();
    return columns;
}

// A value of a pulled line as its row's slot gives it: the default for a value left out or null.
template <typename T>
T valueAt(const PulledLine& line, qsizetype index)
{
    const std::optional<sql::SqlValue>& value = line.values.present.at(index);
    if (value) {
        if (const T* held = std::get_if<T>(&*value))
            return *held;
    }
    return T {};
}

LineFiguresRead lineOf(const PulledLine& line)
{
    const LineColumns& at = lineColumns();
    return {valueAt<QString>(line, at.id),
            {valueAt<double>(line, at.quantity),
             valueAt<double>(line, at.unitPrice),
             valueAt<double>(line, at.discountPercent),
             valueAt<double>(line, at.taxPercent)},
            valueAt<double>(line, at.lineTotal)};
}

// The lines the server's copy of the invoice brings, as they were read to be written under it; none when it brings
// no list of lines.
std::optional<QList<LineFiguresRead>> pulledLines(const ServerRow<Invoice>& server)
{
    if (!names(server.source, "lines"))
        return std::nullopt;
    QList<LineFiguresRead> lines;
    if (server.lines && server.lines->lines) {
        for (const PulledLine& line : *server.lines->lines)
            lines.append(lineOf(line));
        return lines;
    }
    // A row read without its lines: they are read here, as they would be to be written.
    const SyncedTable<InvoiceLine>& description = syncedtables::invoiceLines();
    for (const Json& line : serverjson::listOf(server.source, "lines")) {
        Json underInvoice = wire::readable(description, line);
        underInvoice["invoice_id"] = toUtf8(server.id);
        const InvoiceLinesCompanion row = wire::rowOf(description, underInvoice);
        lines.append(
            {row.id.value(),
             {row.quantity.value(), row.unitPrice.value(), row.discountPercent.value(), row.taxPercent.value()},
             row.lineTotal.value()});
    }
    return lines;
}

// A quantity or a percentage is what was typed: JSON carries the double the book sent as it is, so the server's
// copy holds the same one or another figure. The price and the line's total are money, the same at the smallest
// unit: a price the server sends below the unit is held at it, as the book holds its own.
bool sameLine(const LineFiguresRead& pulled, const LineFiguresRead& held, int decimals)
{
    return pulled.typed.quantity == held.typed.quantity
        && Money::isSameAmount(pulled.typed.unitPrice, held.typed.unitPrice, decimals)
        && pulled.typed.discountPercent == held.typed.discountPercent
        && pulled.typed.taxPercent == held.typed.taxPercent
        && Money::isSameAmount(pulled.lineTotal, held.lineTotal, decimals);
}

// True when each line's total is its amounts' and the figures are their sums, at the currency's decimals.
bool agreesWithLines(const Figures& figures, const QList<LineFiguresRead>& lines, int decimals)
{
    std::vector<Money::LineFigures> typed;
    typed.reserve(static_cast<std::size_t>(lines.size()));
    for (const LineFiguresRead& line : lines) {
        if (!Money::isSameAmount(line.lineTotal, Money::lineAmounts(line.typed, decimals).total, decimals))
            return false;
        typed.push_back(line.typed);
    }
    const Figures worked = figuresOf(Money::invoiceTotals(typed, decimals));
    for (std::size_t index = 0; index < figures.size(); ++index) {
        if (!Money::isSameAmount(figures.at(index), worked.at(index), decimals))
            return false;
    }
    return true;
}

// The debits of the live entry the book holds under the id for the business; none when it holds none.
std::optional<double> entryDebits(sql::Executor& executor, const QString& entryId, const QString& tenantId)
{
    const QList<sql::SqlRow> rows = executor.select(
        QStringLiteral("SELECT (SELECT COALESCE(SUM(debit), 0) FROM transaction_lines WHERE transaction_id = ?1) AS "
                       "debits FROM transactions WHERE id = ?1 AND tenant_id = ?2 AND deleted_at IS NULL AND "
                       "status <> 'void'"),
        {sql::toSql(entryId), sql::toSql(tenantId)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().read<double>(QStringLiteral("debits"));
}

QString changedNote(const QString& number)
{
    return QStringLiteral("وصلت من الخادم نسخة من الفاتورة «%1» بمبالغ غير التي في هذا الجهاز؛ بقيت مبالغ الجهاز "
                          "كما هي.")
        .arg(number);
}

QString disagreeingNote(const QString& number, bool withEntry)
{
    return QStringLiteral("وصلت من الخادم الفاتورة «%1» و%2؛ لم تُسجَّل في هذا الجهاز.")
        .arg(number,
             withEntry ? QStringLiteral("إجماليها لا يوافق قيدها المرحَّل في هذا الجهاز")
                       : QStringLiteral("مجاميعها لا توافق بنودها"));
}

// A held invoice: the copy may restate what the book holds and bring the lines it lacks, as long as they add up to
// the figures it keeps; it changes none of its amounts.
std::optional<QString> heldRefusal(sql::Executor& executor,
                                   pagedecimals::Lookup& decimalsOf,
                                   const ServerRow<Invoice>& server,
                                   const Invoice& local)
{
    const Json& source = server.source;
    const int decimals = decimalsOf.of(local.currency);
    // The invoice as the user knows it: by the number it holds here, else by the one the server gives it.
    const QString number
        = local.invoiceNumber.trimmed().isEmpty() ? server.row.invoiceNumber.value() : local.invoiceNumber;
    const QString note = changedNote(ErrorMessages::bounded(number, quotedValueLimit));
    if (names(source, "currency") && server.row.currency.value() != local.currency)
        return note;
    const Figures held = figuresOf(local);
    const Figures pulled = figuresOf(server.row);
    for (std::size_t index = 0; index < figureKeys.size(); ++index) {
        if (names(source, figureKeys.at(index)) && !Money::isSameAmount(pulled.at(index), held.at(index), decimals))
            return note;
    }
    const std::optional<QList<LineFiguresRead>> brought = pulledLines(server);
    if (!brought)
        return std::nullopt;
    QList<LineFiguresRead> lines;
    QHash<QString, qsizetype> heldAt;
    const QList<InvoiceLine> heldLines = executor.get(sql::select(InvoiceLinesTable())
                                                          .where(QStringLiteral("invoice_id = ?"), local.id)
                                                          .orderBy(QStringLiteral("line_order ASC")));
    for (const InvoiceLine& line : heldLines) {
        heldAt.insert(line.id, lines.size());
        lines.append(lineOf(line));
    }
    bool addsLines = false;
    for (const LineFiguresRead& line : *brought) {
        const auto found = heldAt.constFind(line.id);
        if (found == heldAt.cend()) {
            addsLines = true;
            lines.append(line);
        } else if (!sameLine(line, lines.at(*found), decimals)) {
            return note;
        }
    }
    if (addsLines && !agreesWithLines(held, lines, decimals))
        return note;
    return std::nullopt;
}

} // namespace

PulledCheck<Invoice> checkPulledInvoice(sql::Executor& executor,
                                        pagedecimals::Lookup& decimalsOf,
                                        const ServerRow<Invoice>& server,
                                        const std::optional<Invoice>& local)
{
    // A row of another business is the upsert's to refuse.
    if (local && local->tenantId != server.tenantId)
        return {};
    if (local)
        return {heldRefusal(executor, decimalsOf, server, *local), std::nullopt};

    const Json& source = server.source;
    const QString number = ErrorMessages::bounded(server.row.invoiceNumber.value(), quotedValueLimit);
    const int decimals = decimalsOf.of(server.row.currency.value());
    PulledCheck<Invoice> checked;
    const std::optional<QList<LineFiguresRead>> lines = pulledLines(server);
    if (lines) {
        // What the copy leaves out is what its lines give; what it names must be the same.
        std::vector<Money::LineFigures> typed;
        for (const LineFiguresRead& line : *lines)
            typed.push_back(line.typed);
        const Money::InvoiceTotals worked = Money::invoiceTotals(typed, decimals);
        Figures figures = figuresOf(worked);
        const Figures named = figuresOf(server.row);
        bool completes = false;
        for (std::size_t index = 0; index < figureKeys.size(); ++index) {
            if (names(source, figureKeys.at(index)))
                figures.at(index) = named.at(index);
            else
                completes = true;
        }
        if (!agreesWithLines(figures, *lines, decimals))
            return {disagreeingNote(number, false), std::nullopt};
        if (completes) {
            InvoicesCompanion row = server.row;
            row.subtotal = worked.subtotal;
            row.discountAmount = worked.discount;
            row.taxAmount = worked.tax;
            row.totalAmount = worked.total;
            checked.completedRow = std::move(row);
        }
    }
    // The entry the book already holds for it was posted with its total, in the book's currency.
    const std::optional<QString> entryId
        = server.row.transactionId.isPresent() ? server.row.transactionId.value() : std::nullopt;
    if (entryId
        && server.row.currency.value()
            == CurrencyRepository::bookCurrencyOf(executor, TenantsTable(), server.tenantId)) {
        const double total
            = checked.completedRow ? checked.completedRow->totalAmount.value() : server.row.totalAmount.value();
        const std::optional<double> debits = entryDebits(executor, *entryId, server.tenantId);
        if (debits && !Money::isSameAmount(*debits, total, decimals))
            return {disagreeingNote(number, true), std::nullopt};
    }
    return checked;
}

} // namespace ledrovo
