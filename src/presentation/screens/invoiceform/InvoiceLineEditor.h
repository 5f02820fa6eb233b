#pragma once

// One line of the invoice form: on a wide window a row of compact cells under the lines table's headings
// (product, description, quantity, unit price, discount %, tax %, total, delete), on a narrow one a card with the
// product, quantity and price and the line's total. It shows a line of the form's state and hands every edit to
// the form's notifier.

#include "kit/RecordPicker.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QToolButton;

namespace ledrovo
{

class FormField;

class InvoiceLineEditor : public QWidget
{
    Q_OBJECT

public:
    // Cell widths of the wide row, in pixels; the heading row uses the same.
    static constexpr int numberWidth = 32;
    static constexpr int productWidth = 200;
    static constexpr int descriptionWidth = 200;
    static constexpr int quantityWidth = 80;
    static constexpr int priceWidth = 100;
    static constexpr int percentWidth = 60;
    static constexpr int totalWidth = 110;

    // Object names end in the line's position counted from 1 (productPicker1, quantityLineEdit1, ...).
    // The products are read through `products`, a page at a time.
    InvoiceLineEditor(InvoiceFormNotifier* form,
                      int position,
                      const PickerPageLoader& products,
                      bool isWide,
                      QWidget* parent = nullptr);

    // The heading row of the wide table.
    static QWidget* headingRow();

    void showLine(const InvoiceFormLine& line, const QString& currency, bool canRemove, const QString& productsError);

private:
    void _enablePicker();
    QLineEdit* _numberEdit(InvoiceFormField field, const QString& name, const QString& label, int width);

    InvoiceFormNotifier* _form;
    int _position;
    bool _isWide;
    RecordPicker* _productPicker;
    QString _productsError;
    FormField* _productField;
    QLineEdit* _descriptionEdit = nullptr;
    std::map<InvoiceFormField, std::pair<QLineEdit*, FormField*>> _numbers;
    QLabel* _totalLabel;
    QToolButton* _removeButton;
};

} // namespace ledrovo
