#pragma once

// The texts of the product form, one typed member each (a field the code names and the form lacks does not
// compile). What the user types goes to the form's notifier; filling them from a draft does not.

#include "providers/products/ProductForm.h"

#include <QList>
#include <QObject>

#include <utility>

class QLineEdit;

namespace ledrovo
{

class FormField;
class ProductFormNotifier;

class ProductTextFields : public QObject
{
    Q_OBJECT

public:
    // Object names: productName…, productNameAr…, productCode…, productCategory…, productDescription…,
    // productStock…, productReorderLevel…, productBarcode…, productUnitPrice…, productCostPrice…,
    // productTaxRate…, productNotes….
    ProductTextFields(ProductFormNotifier* notifier, QObject* parent);

    FormField* name;
    FormField* nameAr;
    FormField* code;
    FormField* category;
    FormField* description;
    FormField* stockQuantity;
    FormField* reorderLevel;
    FormField* barcode;
    FormField* unitPrice;
    FormField* costPrice;
    FormField* taxRate;
    FormField* notes;

    static QLineEdit* lineEditOf(FormField* field);
    void fill(const ProductDraft& draft);
    void showErrors(const ProductFormErrors& errors);
    // The wide layout helps with hints and shows the description; the narrow one keeps only the code's hint.
    void applyLayout(bool isDesktop);

private:
    FormField* _textField(ProductField field, const QString& objectName, const QString& label, bool isNumber = false);
    FormField* _notesField(ProductField field, const QString& objectName, const QString& label);
    // Each field with the draft's text it shows.
    QList<std::pair<ProductField, FormField*>> _inOrder() const;

    ProductFormNotifier* _notifier;
    bool _isFilling = false;
};

} // namespace ledrovo
