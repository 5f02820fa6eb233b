#pragma once

// The invoice form laid out for one width: on a wide window the toolbar (cancel, title, draft and post) over the
// information and contact cards, the lines table, and the notes and totals cards; on a narrow one the type, the
// invoice date, the contact, the line cards, the totals, the notes and one save button. It renders the form's
// state and hands edits to the notifier; saves, leaving and the contact form are asked of the screen.

#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QWidget>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace ledrovo
{

class ChoiceChips;

class BusyButton;
class InvoiceContactPanel;
class InvoiceLineEditor;
class ListTile;

class InvoiceFormLayout : public QWidget
{
    Q_OBJECT

public:
    InvoiceFormLayout(InvoiceFormNotifier* form, bool isWide, QWidget* parent = nullptr);

    bool isWide() const { return _isWide; }
    // The title both layouts give the form.
    static QString title(const InvoiceFormState& state, bool isWide);

    void render();

signals:
    void saveRequested(QAbstractButton* button, bool asDraft);
    void cancelRequested();
    void addContactRequested();

private:
    QWidget* _buildToolbar();
    QWidget* _buildInfoCard();
    QWidget* _buildContactCard();
    QWidget* _buildLinesCard();
    QWidget* _buildNotesCard();
    QWidget* _buildTotalsCard();
    void _renderLines();
    void _pickInvoiceDate();
    void _pickDueDate();

    InvoiceFormNotifier* _form;
    bool _isWide;
    QLabel* _titleLabel = nullptr;
    ChoiceChips* _typeChips = nullptr;
    ListTile* _invoiceDateTile = nullptr;
    ListTile* _dueDateTile = nullptr;
    QToolButton* _clearDueDateButton = nullptr;
    QComboBox* _currencyComboBox = nullptr;
    InvoiceContactPanel* _contactPanel = nullptr;
    QWidget* _productsLoadingIndicator = nullptr;
    QLabel* _productsStatusLabel = nullptr;
    QVBoxLayout* _linesColumn = nullptr;
    QList<InvoiceLineEditor*> _lineEditors;
    QPlainTextEdit* _notesEdit = nullptr;
    QLabel* _subtotalLabel = nullptr;
    QWidget* _discountRow = nullptr;
    QLabel* _discountLabel = nullptr;
    QWidget* _taxRow = nullptr;
    QLabel* _taxLabel = nullptr;
    QLabel* _totalLabel = nullptr;
    QPushButton* _draftButton = nullptr;
    BusyButton* _postButton = nullptr;
};

} // namespace ledrovo
