#pragma once

#include "providers/pos/PosSale.h"

#include <QCoro/QCoroTask>
#include <QObject>

class QWidget;

namespace ledrovo
{

class ProviderContainer;

// How a sale at the point of sale ends, over the host screen: the cart in a sheet (narrow windows), the checkout
// sheet, then the outcome (a success dialog offering the receipt, or the failure in a snack bar).
class PosSaleFlow : public QObject
{
    Q_OBJECT

public:
    PosSaleFlow(ProviderContainer& container, QWidget* host);

    QCoro::Task<> showCartSheet();
    // The checkout of the cart as it stands; nothing while it is empty or a sale runs.
    QCoro::Task<> openCheckout();

signals:
    // A sale ended and its outcome was shown.
    void saleFinished(const PosSaleResult& result);

private:
    void _finishSale(const PosSaleResult& result);
    QCoro::Task<> _showSuccess(PosSaleResult result);

    ProviderContainer& _container;
    QWidget* _host;
};

} // namespace ledrovo
