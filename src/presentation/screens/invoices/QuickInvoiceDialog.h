#pragma once

// A simple invoice made without leaving the invoices list: sales or purchase, a date, free lines (optionally
// from the stock items) and notes, stored as a draft through the invoice repository alone. "إنشاء الفاتورة"
// acts only while there is a line; a failed write keeps everything entered.
//
//     auto* dialog = new QuickInvoiceDialog(container, this);
//     co_await dialog->answer();      // true once the invoice is stored

#include "data/repositories/InventoryItemWithCategory.h"
#include "kit/KitDialog.h"
#include "kit/RecordPicker.h"
#include "providers/invoices/QuickInvoiceDraft.h"

#include <QHash>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;

class QuickInvoiceDialog : public KitDialog
{
    Q_OBJECT

public:
    // The stock items read lately for a line's choice, by id.
    using ShownItems = std::shared_ptr<QHash<QString, InventoryItem>>;

    explicit QuickInvoiceDialog(ProviderContainer& container, QWidget* parent = nullptr);

    const QuickInvoiceDraft& draft() const { return _draft; }
    // Opens the line dialog over this one; a line it accepts joins the list.
    QCoro::Task<> addLine();

signals:
    void linesChanged();

private:
    void _showLines();
    void _setType(const QString& invoiceType);
    bool _create();

    ProviderContainer& _container;
    QuickInvoiceDraft _draft;
    PickerPageLoader _itemPages;
    ShownItems _shownItems;
    QPushButton* _salesButton;
    QPushButton* _purchaseButton;
    QVBoxLayout* _lines;
    QLabel* _totalLabel;
    QPlainTextEdit* _notes;
    QPushButton* _createButton;
};

} // namespace ledrovo
