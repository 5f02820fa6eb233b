#pragma once

// The prices section of the product form: the selling and cost prices and the tax rate (typed fields of the
// form), the unit and the currency. Wide windows show the currency before the prices and "%" after the rate; a
// stored unit or currency outside the lists is offered as it is, so the form shows and keeps it. The currencies are
// those every picker offers; a new product starts in the business's own currency, until the user picks one.

#include "providers/currencies/CurrencyChoices.h"

#include <QObject>

class QComboBox;
class QFrame;

namespace ledrovo
{

class FieldAffixes;
class FormField;
class ProductFormNotifier;
class ProviderContainer;
class ProductTextFields;
struct ProductDraft;

class ProductPriceSection : public QObject
{
    Q_OBJECT

public:
    // Object names: pricesSection, unitComboBox, currencyComboBox, productUnitField, productCurrencyField.
    ProductPriceSection(ProviderContainer& container,
                        ProductFormNotifier* notifier,
                        const ProductTextFields& texts,
                        QObject* parent);

    QFrame* section() const { return _section; }
    void render(const ProductDraft& draft, bool isDesktop);

private:
    void _showCurrencies(const QString& current);
    void _takeBookCurrency(const QString& bookCurrency);

    ProductFormNotifier* _notifier;
    QList<CurrencyChoice> _currencies;
    bool _isCurrencyChosen = false;
    QComboBox* _unitComboBox;
    QComboBox* _currencyComboBox;
    FormField* _currencyField;
    FieldAffixes* _unitPriceAffixes;
    FieldAffixes* _costPriceAffixes;
    FieldAffixes* _taxRateAffixes;
    QFrame* _section;
};

} // namespace ledrovo
