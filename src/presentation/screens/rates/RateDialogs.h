#pragma once

// The dialogs of the exchange-rates screen: recording a rate, the details of one rate, and the recorded rates
// of a pair with the change from each to the one before it.

#include "data/database/tables/ExchangeRates.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace ledrovo
{
class ProviderContainer;
} // namespace ledrovo
class QWidget;

namespace ledrovo::RateDialogs
{

// Object names: addRateDialog, rateFromComboBox, rateToComboBox, rateValue…, rateDateField, rateNotes…,
// addRateDialogAcceptButton. Answers whether a rate was stored.
QCoro::Task<bool> addRate(ProviderContainer& container, QWidget* parent, QString from, QString to);
QCoro::Task<> showDetails(QWidget* parent, ExchangeRate rate);
QCoro::Task<> showHistory(ProviderContainer& container, QWidget* parent, QString from, QString to);

} // namespace ledrovo::RateDialogs
