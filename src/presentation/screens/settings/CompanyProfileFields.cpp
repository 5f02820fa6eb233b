/*
 * Builds the company form and carries values between its widgets and a CompanyProfile: fill writes
 * a profile into the fields, validate marks what is wrong, and typed reads them back. The table in
 * _columnTexts pairs the one-line fields with their columns and drives both the typing limits set
 * at construction and the length check in validate, so the two cannot drift apart. The address and
 * the currency are other kinds of widget and are handled beside that table. The currency list and
 * the profile may arrive in either order, because _showCurrency rebuilds the choices around the
 * code now selected.
 */
#include "presentation/screens/settings/CompanyProfileFields.h"

#include "data/database/tables/TextLimits.h"
#include "gui/theme/AppTheme.h"
#include "kit/BusyButton.h"
#include "kit/FormField.h"
#include "kit/FormSection.h"
#include "kit/FormValidators.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"
#include "platform/money/BookCurrency.h"
#include "platform/text/InputLimits.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using Spacing = ThemeData::Spacing;

} // namespace

CompanyProfileFields::CompanyProfileFields(QWidget* parent)
    : QWidget(parent)
{
    const auto field
        = [](const char* name, const QString& label, const QString& placeholder, TextField::Script script) {
              return new TextField({QString::fromLatin1(name), label, placeholder, std::nullopt, script});
          };
    constexpr TextField::Script native = TextField::Script::Native;
    constexpr TextField::Script latin = TextField::Script::Latin;

    auto* basics = new FormSection(QStringLiteral("basicInfo"), tr("المعلومات الأساسية"), IconName::Info);
    _companyNameField = field("companyName", tr("اسم الشركة (بالإنجليزية) *"), QStringLiteral("Company Name"), latin);
    _companyNameArField = field("companyNameAr", tr("اسم الشركة (بالعربية)"), tr("اسم الشركة"), native);
    _currencyComboBox = new QComboBox;
    _currencyComboBox->setObjectName(QStringLiteral("currencyComboBox"));
    // No currencies have been offered yet, so the box starts with the default code as its one
    // choice, and typed has a currency to return even before fill or showCurrencies runs.
    _showCurrency(QString(BookCurrency::defaultCode));
    _industryField = field("industry", tr("قطاع العمل"), tr("مثال: تجارة، صناعة، خدمات"), native);
    basics->addField(_companyNameField);
    basics->addField(_companyNameArField);
    basics->addField(new FormField(QStringLiteral("currency"), tr("العملة الافتراضية"), _currencyComboBox));
    basics->addField(_industryField);

    auto* contact = new FormSection(QStringLiteral("contactInfo"), tr("معلومات الاتصال"), IconName::Email);
    _emailField = field("email", tr("البريد الإلكتروني"), QStringLiteral("info@company.com"), latin);
    // The hint only steers input methods such as on-screen keyboards; it does not reject other
    // characters.
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _phoneField = field("phone", tr("رقم الهاتف"), QStringLiteral("+249 XXX XXX XXX"), latin);
    _phoneField->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _websiteField = field("website", tr("الموقع الإلكتروني"), QStringLiteral("www.company.com"), latin);
    _websiteField->lineEdit()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    contact->addField(_emailField);
    contact->addField(_phoneField);
    contact->addField(_websiteField);

    auto* address = new FormSection(QStringLiteral("address"), tr("العنوان"), IconName::Location);
    auto* addressArea = new TextArea;
    // The address is not in _columnTexts, so its limit is set here and its length is checked
    // separately in validate.
    addressArea->setMaximumLength(textLimit<Tenant>("address"), tr("العنوان"));
    _addressTextEdit = addressArea;
    _addressTextEdit->setObjectName(QStringLiteral("addressTextEdit"));
    // Tab moves to the next field, as in every other field of the form.
    _addressTextEdit->setTabChangesFocus(true);
    _addressTextEdit->setPlaceholderText(tr("الشارع، الحي"));
    // Lines start on the reading side whatever script they begin with. The plain-text layout takes a leading
    // alignment as the left, so the side is given absolutely.
    QTextOption lines = _addressTextEdit->document()->defaultTextOption();
    // The option is a copy of the document's own, so its other settings, such as wrapping, are
    // kept. The changes count only once it is set back below.
    lines.setTextDirection(QGuiApplication::layoutDirection());
    lines.setAlignment((QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    _addressTextEdit->document()->setDefaultTextOption(lines);
    // Two lines of text plus a fixed 28 pixels: with a line spacing of 20 the height is 2 * 20 +
    // 28 = 68. Longer addresses scroll inside it. The font is measured once, here.
    _addressTextEdit->setFixedHeight(2 * _addressTextEdit->fontMetrics().lineSpacing() + 28);
    _cityField = field("city", tr("المدينة"), tr("الخرطوم"), native);
    _countryField = field("country", tr("الدولة"), tr("السودان"), native);
    _addressField = new FormField(QStringLiteral("address"), tr("العنوان"), _addressTextEdit);
    address->addField(_addressField);
    address->addRow({_cityField, _countryField});

    auto* legal = new FormSection(QStringLiteral("legalInfo"), tr("المعلومات القانونية"), IconName::Gavel);
    _taxNumberField = field("taxNumber", tr("الرقم الضريبي"), tr("الرقم الضريبي"), native);
    _commercialRegisterField = field("commercialRegister", tr("السجل التجاري"), tr("رقم السجل التجاري"), native);
    legal->addField(_taxNumberField);
    legal->addField(_commercialRegisterField);
    // This has to follow the last one-line field: _columnTexts reads the member pointers, which
    // have no value until their field is created.
    for (const auto& [text, column] : _columnTexts())
        text->setMaximumLength(textLimit<Tenant>(column));

    _bottomSaveButton = new BusyButton(tr("حفظ معلومات الشركة"), IconName::Save);
    _bottomSaveButton->setObjectName(QStringLiteral("bottomSaveButton"));
    _bottomSaveButton->setBusyText(tr("جاري الحفظ..."));

    setObjectName(QStringLiteral("companyFieldSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::large);
    for (QWidget* part : {static_cast<QWidget*>(basics),
                          static_cast<QWidget*>(contact),
                          static_cast<QWidget*>(address),
                          static_cast<QWidget*>(legal)})
        column->addWidget(part);
    column->addSpacing(Spacing::small);
    column->addWidget(_bottomSaveButton);
}

// Replaces whatever was typed. The profile's logo path is not taken over, since this widget keeps
// none; the caller holds it and hands it back to typed.
void CompanyProfileFields::fill(const CompanyProfile& profile)
{
    _companyNameField->setText(profile.companyName);
    _companyNameArField->setText(profile.companyNameAr);
    _emailField->setText(profile.email);
    _phoneField->setText(profile.phone);
    _addressTextEdit->setPlainText(profile.address);
    _cityField->setText(profile.city);
    _countryField->setText(profile.country);
    _taxNumberField->setText(profile.taxNumber);
    _commercialRegisterField->setText(profile.commercialRegister);
    _websiteField->setText(profile.website);
    _industryField->setText(profile.industry);
    _showCurrency(profile.currency);
}

void CompanyProfileFields::showCurrencies(const QList<CurrencyChoice>& offered)
{
    // Stored before the rebuild, which reads it. The selected code is taken out of the box as its
    // own string, so it survives the clearing of the box.
    _offeredCurrencies = offered;
    _showCurrency(_currencyComboBox->currentData().toString());
}

// A stored code the table does not offer is shown as one more choice rather than replaced.
void CompanyProfileFields::_showCurrency(const QString& code)
{
    // With A and B offered and C stored, the box ends up with three choices and C selected; with B
    // stored it has two and B selected.
    _currencyComboBox->clear();
    for (const CurrencyChoice& choice : CurrencyChoices::keeping(_offeredCurrencies, code))
        _currencyComboBox->addItem(choice.label, choice.code);
    // The code is matched against the item data, not the label. A code that is not found gives -1,
    // which leaves nothing selected, and typed then returns an empty currency.
    _currencyComboBox->setCurrentIndex(_currencyComboBox->findData(code));
}

// Texts are returned exactly as typed, surrounding spaces included, and the currency as its code
// rather than its label. Nothing is checked here, so validate is called first when the result is
// to be stored.
CompanyProfile CompanyProfileFields::typed(const std::optional<QString>& logoPath) const
{
    return CompanyProfile {
        .companyName = _companyNameField->text(),
        .companyNameAr = _companyNameArField->text(),
        .email = _emailField->text(),
        .phone = _phoneField->text(),
        .address = _addressTextEdit->toPlainText(),
        .city = _cityField->text(),
        .country = _countryField->text(),
        .taxNumber = _taxNumberField->text(),
        .commercialRegister = _commercialRegisterField->text(),
        .website = _websiteField->text(),
        .industry = _industryField->text(),
        .currency = _currencyComboBox->currentData().toString(),
        .logoPath = logoPath,
    };
}

// Every check runs even after one has failed, so that all the errors show at once. Nothing but the
// error marks changes.
bool CompanyProfileFields::validate()
{
    const std::optional<QString> error
        = FormValidators::required(_companyNameField->text(), tr("الرجاء إدخال اسم الشركة"));
    _companyNameField->setError(error);
    bool isValid = !error;
    // Each text as its column takes it, measured as stored: trimmed.
    const auto checkLength = [&isValid](FormField* field, const QString& text, const char* column) {
        // With a limit of 10, ten letters followed by two spaces measure 10, not 12.
        const std::optional<QString> tooLong = InputLimits::textLengthError(text.trimmed(), textLimit<Tenant>(column));
        // Set in both cases: a text that fits passes no error, which replaces the mark left by an
        // earlier run.
        field->setError(tooLong);
        // The result can only go from true to false, so a later good field does not hide an
        // earlier bad one.
        isValid = isValid && !tooLong;
    };
    // The company's name is checked above when it is empty.
    for (const auto& [field, column] : _columnTexts()) {
        // An empty name has no length error, so measuring it would overwrite the "required"
        // message set above.
        if (field != _companyNameField || !error)
            checkLength(field, field->text(), column);
    }
    // The error goes to the form field around the editor, as the plain editor has no place for
    // one.
    checkLength(_addressField, _addressTextEdit->toPlainText(), "address");
    return isValid;
}

void CompanyProfileFields::focusFirst()
{
    // A line edit selects its whole text when reached by Tab. This reason does not, so the first
    // key typed does not replace a stored name.
    _companyNameField->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// A one-line field added to the form needs an entry here to get its typing limit and its length
// check. The column names are literals, so the pointers stay valid after the list is gone.
QList<std::pair<TextField*, const char*>> CompanyProfileFields::_columnTexts() const
{
    return {{_companyNameField, "companyName"},
            {_companyNameArField, "companyNameAr"},
            {_industryField, "industry"},
            {_emailField, "email"},
            {_phoneField, "phone"},
            {_websiteField, "website"},
            {_cityField, "city"},
            {_countryField, "country"},
            {_taxNumberField, "taxNumber"},
            {_commercialRegisterField, "commercialRegister"}};
}

} // namespace ledrovo
