#pragma once

// Records a customer's bank transfer typed in from its receipt ("/verify-transfer"): the operation number, the
// amount and notes. A number the business recorded before is refused with a fraud warning; otherwise the
// transfer is stored as verified by hand and, once the user confirms, the screen closes with the stored
// record as its result. Below the tabs, the transfers still waiting for verification.

#include "data/database/tables/BankTransactions.h"
#include "data/database/tables/Currencies.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;

namespace ledrovo
{

class AmountInput;
class ProviderContainer;
class Router;
class TextArea;

// What the screen is opened for; each may be absent.
struct TransferVerifierArguments
{
    std::optional<QString> invoiceId {};
    std::optional<QString> debtId {};
    std::optional<double> expectedAmount {};
};

class TransferVerifierScreen : public QWidget
{
    Q_OBJECT

public:
    using Arguments = TransferVerifierArguments;

    TransferVerifierScreen(ProviderContainer& container,
                           Router& router,
                           Arguments arguments = {},
                           QWidget* parent = nullptr);

    QCoro::Task<> verifyManualTransfer();

signals:
    // A verification ended (whatever its outcome was).
    void verificationFinished();

private:
    QWidget* _buildScanTab();
    QWidget* _buildManualTab();
    void _renderPending(const AsyncValue<QList<BankTransaction>>& pending);
    // The dialogs, in TransferVerifierDialogs.cpp.
    QCoro::Task<> _showPendingDialog();
    QCoro::Task<> _showDuplicateWarning();
    QCoro::Task<> _showSuccess(BankTransaction transfer);
    // The pound's decimals from its currencies row, for the field, the expected amount and the stored transfers.
    void _showDecimals(const AsyncValue<QList<Currency>>& currencies);
    QString _inPounds(double amount) const;

    ProviderContainer& _container;
    Router& _router;
    Arguments _arguments;
    QList<BankTransaction> _pending;
    int _decimals;
    QLabel* _expectedLabel = nullptr;
    QTabBar* _tabBar;
    QStackedWidget* _pages;
    QLineEdit* _referenceEdit = nullptr;
    AmountInput* _amountEdit = nullptr;
    TextArea* _notesEdit = nullptr;
    QWidget* _pendingBar;
    QLabel* _pendingCountLabel;
};

} // namespace ledrovo
