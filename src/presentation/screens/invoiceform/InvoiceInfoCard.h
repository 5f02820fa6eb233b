#pragma once

// The invoice form's information card: the type of a new invoice and its date; on a wide window also the due
// date (with a button that clears it) and the currency. Picks and choices go to the form's notifier.

#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QWidget>

class QComboBox;
class QToolButton;

namespace ledrovo
{

class ChoiceChips;
class ListTile;

class InvoiceInfoCard : public QWidget
{
    Q_OBJECT

public:
    // Object names: invoiceTypeChips (salesTypeChip, purchaseTypeChip), invoiceDateTile, dueDateTile,
    // clearDueDateButton, currencyComboBox.
    InvoiceInfoCard(InvoiceFormNotifier* form, bool isWide, QWidget* parent = nullptr);

    void render(const InvoiceFormState& state);

private:
    QList<QWidget*> _buildWideRows();
    void _pickInvoiceDate();
    void _pickDueDate();
    void _showCurrencies();

    InvoiceFormNotifier* _form;
    ChoiceChips* _typeChips = nullptr;
    ListTile* _invoiceDateTile = nullptr;
    ListTile* _dueDateTile = nullptr;
    QToolButton* _clearDueDateButton = nullptr;
    QComboBox* _currencyComboBox = nullptr;
};

} // namespace ledrovo
