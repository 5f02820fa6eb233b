#pragma once

// The form on which one journal entry is written: date, description, reference and two or more lines, the
// running totals with the balance test, and saving as a draft or saving and posting. Layout and wiring only;
// the form's state and its save live in TransactionFormNotifier.

#include "platform/state/AsyncValue.h"
#include "presentation/screens/transactions/TransactionTotals.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QFrame;

namespace ledrovo
{

class ProviderContainer;
class Router;

class DateField;
class PageScaffold;
class PickerItemModel;
class TextField;
class TransactionFormNotifier;
class TransactionLineCard;
struct Account;

class TransactionFormScreen : public QWidget
{
    Q_OBJECT

public:
    // With an id the title says the entry is edited; the form starts empty and saving still stores a new entry.
    TransactionFormScreen(ProviderContainer& container,
                          Router& router,
                          std::optional<QString> id = std::nullopt,
                          QWidget* parent = nullptr);

    TransactionFormNotifier* notifier() const { return _notifier; }

private:
    QWidget* _buildErrorCard();
    QWidget* _buildHeaderCard();
    QWidget* _buildLinesHeading();
    void _render();
    void _renderLines();
    void _showAccounts(const AsyncValue<QList<Account>>& accounts);
    void _save(QPushButton* button, bool asDraft);

    ProviderContainer& _container;
    Router& _router;
    TransactionFormNotifier* _notifier;
    PickerItemModel* _accounts;
    std::optional<QString> _accountsError;
    PageScaffold* _page;
    QFrame* _errorCard;
    QLabel* _errorLabel;
    DateField* _dateField;
    TextField* _descriptionField;
    TextField* _referenceField;
    QVBoxLayout* _linesColumn;
    QList<TransactionLineCard*> _lineCards;
    TransactionTotals _totals;
    QPushButton* _appBarSaveButton;
    QPushButton* _draftButton;
    QPushButton* _postButton;
};

} // namespace ledrovo
