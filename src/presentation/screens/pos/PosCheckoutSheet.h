#pragma once

// The checkout of the point of sale, shown in a bottom sheet over a snapshot of the cart: the amount due, the
// payment method chips, for cash the amount received with quick amounts and the change, and "إتمام البيع".
// Choosing a method sets the cart's method at once. Completing runs one sale and hands its result on; the
// button is disabled from the press until the sale has ended, so a second press makes no second sale.

#include "providers/pos/PosCart.h"
#include "providers/pos/PosSale.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ledrovo
{

class ChoiceChips;
class ProviderContainer;

class BusyButton;

class PosCheckoutSheet : public QWidget
{
    Q_OBJECT

public:
    // `onCompleted` gets the outcome of the sale, also when the sheet was closed while it ran; it guards what
    // it touches itself.
    PosCheckoutSheet(ProviderContainer& container,
                     const PosCartState& snapshot,
                     std::function<void(const PosSaleResult&)> onCompleted,
                     QWidget* parent = nullptr);

    QString paymentMethod() const { return _paymentMethod; }
    bool canComplete() const;

private:
    void _addHeading(QVBoxLayout* layout);
    void _addMethodChoice(QVBoxLayout* layout);
    QWidget* _buildCashPart();
    void _setPaymentMethod(const QString& method);
    void _refresh();
    QCoro::Task<> _completeSale();

    ProviderContainer& _container;
    const PosCartState _snapshot;
    std::function<void(const PosSaleResult&)> _onCompleted;
    QString _paymentMethod;
    bool _isProcessing = false;
    ChoiceChips* _methodChips;
    QWidget* _cashPart;
    QLineEdit* _receivedEdit;
    QWidget* _changeBox;
    QLabel* _changeLabel;
    BusyButton* _completeButton;
};

} // namespace ledrovo
