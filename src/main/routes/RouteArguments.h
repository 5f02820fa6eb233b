#pragma once

#include "gui/router/RouteState.h"

#include <optional>

namespace ledrovo
{

// What the routes hand their screens, read from the matched location. Screens that replace a placeholder of
// the route table take these.
namespace RouteArguments
{

// The ":id" path parameter.
QString id(const RouteState& state);

// "/invoices/new": the query parameter "type", absent when the query has none.
std::optional<QString> invoiceType(const RouteState& state);

// "/verify-transfer": read from the extra map; each value absent when its key (or the whole map) is.
struct TransferVerifier
{
    std::optional<QString> invoiceId;
    std::optional<QString> debtId;
    std::optional<double> expectedAmount;
};
TransferVerifier transferVerifier(const RouteState& state);

} // namespace RouteArguments

} // namespace ledrovo
