#pragma once

#include "data/services/CompanyProfile.h"
#include "providers/currencies/CurrencyChoices.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

class QComboBox;
class QPlainTextEdit;

namespace ledrovo
{

class BusyButton;
class FormField;
class TextField;

// The company profile's fields in four sections (basics, contact, address, legal) and the save button under
// them that the narrow layout shows.
class CompanyProfileFields : public QWidget
{
    Q_OBJECT

public:
    explicit CompanyProfileFields(QWidget* parent = nullptr);

    BusyButton* saveButton() const { return _bottomSaveButton; }
    // Shows a stored profile; a currency outside the choices is added as one more.
    void fill(const CompanyProfile& profile);
    // The currencies offered; the one chosen stays chosen.
    void showCurrencies(const QList<CurrencyChoice>& offered);
    // The profile as typed, with the logo given.
    CompanyProfile typed(const std::optional<QString>& logoPath) const;
    // Marks each field in error (the name is required; each text fits its column as stored); true when none is.
    bool validate();
    void focusFirst();

private:
    // Each one-line text field beside the column that holds it.
    QList<std::pair<TextField*, const char*>> _columnTexts() const;
    void _showCurrency(const QString& code);

    BusyButton* _bottomSaveButton;
    TextField* _companyNameField;
    TextField* _companyNameArField;
    QComboBox* _currencyComboBox;
    QList<CurrencyChoice> _offeredCurrencies;
    TextField* _industryField;
    TextField* _emailField;
    TextField* _phoneField;
    TextField* _websiteField;
    QPlainTextEdit* _addressTextEdit;
    FormField* _addressField;
    TextField* _cityField;
    TextField* _countryField;
    TextField* _taxNumberField;
    TextField* _commercialRegisterField;
};

} // namespace ledrovo
