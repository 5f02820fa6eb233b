#pragma once

// The invoice form laid out for one width: on a wide window the toolbar (cancel, title, draft and post) over the
// information and contact cards, the lines table, and the notes and totals cards; on a narrow one the type, the
// invoice date, the contact, the line cards, the totals, the notes and one save button. It renders the form's
// state and hands edits to the notifier; saves, leaving and the contact form are asked of the screen.

#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace ledrovo
{

class BusyButton;
class InvoiceContactPanel;
class InvoiceInfoCard;
class InvoiceLineEditor;
class InvoiceTotalsCard;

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

    InvoiceFormNotifier* _form;
    bool _isWide;
    QLabel* _titleLabel = nullptr;
    InvoiceInfoCard* _infoCard = nullptr;
    InvoiceContactPanel* _contactPanel = nullptr;
    QWidget* _productsLoadingIndicator = nullptr;
    QLabel* _productsStatusLabel = nullptr;
    QVBoxLayout* _linesColumn = nullptr;
    QList<InvoiceLineEditor*> _lineEditors;
    QPlainTextEdit* _notesEdit = nullptr;
    InvoiceTotalsCard* _totalsCard = nullptr;
    QPushButton* _draftButton = nullptr;
    BusyButton* _postButton = nullptr;
};

} // namespace ledrovo
