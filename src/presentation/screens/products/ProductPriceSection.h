#pragma once

// The prices section of the product form: the selling and cost prices and the tax rate (typed fields of the
// form), the unit and the currency. Wide windows show the currency before the prices and "%" after the rate; a
// stored unit or currency outside the lists is offered as it is, so the form shows and keeps it.

#include <QObject>

class QComboBox;
class QFrame;

namespace ledrovo
{

class FieldAffixes;
class FormField;
class ProductFormNotifier;
class ProductTextFields;
struct ProductDraft;

class ProductPriceSection : public QObject
{
    Q_OBJECT

public:
    // Object names: pricesSection, unitComboBox, currencyComboBox, productUnitField, productCurrencyField.
    ProductPriceSection(ProductFormNotifier* notifier, const ProductTextFields& texts, QObject* parent);

    QFrame* section() const { return _section; }
    void render(const ProductDraft& draft, bool isDesktop);

private:
    ProductFormNotifier* _notifier;
    QComboBox* _unitComboBox;
    QComboBox* _currencyComboBox;
    FormField* _currencyField;
    FieldAffixes* _unitPriceAffixes;
    FieldAffixes* _costPriceAffixes;
    FieldAffixes* _taxRateAffixes;
    QFrame* _section;
};

} // namespace ledrovo
