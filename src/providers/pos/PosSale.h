#pragma once

// Turns the point-of-sale cart into a stored sale: one sales invoice with its entry and debt and, unless
// the sale is on credit, its payment, all in one database transaction through the posting service. On
// success the cart is emptied for the next sale (its payment method stays); on failure it keeps every
// line. UI thread.
//
//     const std::optional<PosSaleResult> result = co_await PosSale::process(container);
//     if (!result)
//         co_return;                      // a sale was already running: this press made none

#include "providers/pos/PosCart.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace ledrovo
{

class ProviderContainer;

struct PosSaleResult
{
    bool success = false;
    std::optional<QString> invoiceNumber {};
    std::optional<QString> errorMessage {}; // in Arabic, for the snack bar
};

namespace PosSale
{

// The contact id of a sale without a chosen customer; no contact row has it.
inline const QString walkInCustomerId = QStringLiteral("walk-in-customer");

// The invoice notes: "بيع من نقطة البيع", the payment method, and for a cash sale with an amount handed over
// that amount and the change (when there is any), each line ending in a line break.
QString buildSaleNotes(const PosCartState& cart);

// Runs one sale on the cart as it is now. None, and nothing done, while another sale is still running.
QCoro::Task<std::optional<PosSaleResult>> process(ProviderContainer& container);

} // namespace PosSale

} // namespace ledrovo
