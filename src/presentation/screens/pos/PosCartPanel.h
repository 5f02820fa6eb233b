#pragma once

// The selling side of the point of sale: the cart's header with "إفراغ", the customer row, the lines with
// their quantity buttons, and the totals with the pay button. It keeps no state of its own: it redraws from
// the cart provider on every change, so the desktop column and the mobile sheet show the same cart.

#include <QCoro/QCoroTask>
#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;
class QScrollArea;
class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;

class BusyButton;
class ListTile;
struct PosCartItem;
struct PosCartState;

class PosCartPanel : public QFrame
{
    Q_OBJECT

public:
    explicit PosCartPanel(ProviderContainer& container, QWidget* parent = nullptr);

signals:
    // The pay button was pressed.
    void checkoutRequested();

private:
    QWidget* _buildHeader();
    ListTile* _buildCustomerTile();
    QWidget* _buildFooter();
    void _render(const PosCartState& cart);
    QWidget* _buildLine(const PosCartItem& item);
    QCoro::Task<> _confirmClear();
    QCoro::Task<> _selectCustomer();
    QCoro::Task<> _showLineOptions(QString productId);
    QCoro::Task<> _editLineValue(QString productId, int which);

    ProviderContainer& _container;
    QPushButton* _clearButton;
    ListTile* _customerTile;
    QToolButton* _clearCustomerButton;
    QWidget* _customerDivider;
    QScrollArea* _linesArea;
    QVBoxLayout* _linesLayout;
    QWidget* _emptyState;
    QWidget* _footer;
    QVBoxLayout* _totalsLayout;
    BusyButton* _payButton;
};

} // namespace ledrovo
