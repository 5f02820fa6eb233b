#pragma once

// The stand-in's money at its currency's unit, by the book's own rules (platform/money): the stand-in keeps no
// currency rows, so a currency's decimals are those its code is known by, and a row that names no currency is in the
// one a book gives such a row.
//
//     const int decimals = heldmoney::decimalsOf(debtBody);        // 3 for a debt in "KWD"
//     heldmoney::hold(QStringLiteral("invoice"), body);           // its figures and lines at the invoice's unit

#include <QJsonObject>
#include <QString>

namespace cloudserver::heldmoney
{

// The decimals of the currency the row names in "currency".
int decimalsOf(const QJsonObject& row);

// Holds each amount an invoice (its figures, what was paid, its lines' prices and totals) or a debt stores at the unit
// of its currency, and each line of an entry at the ledger's; any other type is left as it is.
void hold(const QString& entityType, QJsonObject& body);

} // namespace cloudserver::heldmoney
