/*
 * Builds the text inputs of the contact form and ties each to the ContactDraft member it edits.
 * The form screen calls create() once and then loops over inOrder() to fill the inputs, read them
 * back and mark errors. An input missing from inOrder() would still appear on the page but would
 * be neither loaded, saved nor marked.
 */
#include "presentation/screens/contacts/ContactFormFields.h"

#include "data/database/tables/Contacts.h"
#include "data/database/tables/TextLimits.h"
#include "kit/TextField.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

// Translations are looked up under the context "ContactFormScreen", so their entries must be filed
// under that name.
QString contactFormFieldsText(const char* text)
{
    return QCoreApplication::translate("ContactFormScreen", text);
}

} // namespace

// The inputs are made without a parent; whoever calls this must put them in a layout, which then
// gives them an owner.
ContactFormFields ContactFormFields::create()
{
    // Inputs are Native script unless isLatin is passed, as it is for codes, phone numbers, e-mail
    // and figures.
    const auto field = [](const char* name, const QString& label, const QString& hint, bool isLatin = false) {
        return new TextField({QString::fromLatin1(name),
                              label,
                              hint,
                              std::nullopt,
                              isLatin ? TextField::Script::Latin : TextField::Script::Native});
    };
    // The braces set every pointer to null, so an input forgotten below would be null rather than
    // an arbitrary address.
    ContactFormFields f {};
    f.name = field("contactName", contactFormFieldsText("الاسم *"), contactFormFieldsText("اسم العميل أو المورد"));
    f.nameAr
        = field("contactNameAr", contactFormFieldsText("الاسم بالعربية"), contactFormFieldsText("اسم بديل (اختياري)"));
    f.code = field("contactCode", contactFormFieldsText("الكود"), contactFormFieldsText("يُنشأ تلقائياً"), true);
    f.phone = field("contactPhone", contactFormFieldsText("الهاتف"), QStringLiteral("0123456789"), true);
    f.mobile = field("contactMobile", contactFormFieldsText("الجوال"), QStringLiteral("0912345678"), true);
    f.email
        = field("contactEmail", contactFormFieldsText("البريد الإلكتروني"), QStringLiteral("name@example.com"), true);
    f.address = field("contactAddress", contactFormFieldsText("العنوان"), contactFormFieldsText("العنوان التفصيلي"));
    f.city = field("contactCity", contactFormFieldsText("المدينة"), contactFormFieldsText("الخرطوم"));
    f.country = field("contactCountry", contactFormFieldsText("الدولة"), contactFormFieldsText("السودان"));
    f.taxNumber = field(
        "contactTaxNumber", contactFormFieldsText("الرقم الضريبي"), contactFormFieldsText("رقم التسجيل الضريبي"), true);
    f.creditLimit
        = field("contactCreditLimit", contactFormFieldsText("حد الائتمان (ج.س)"), QStringLiteral("0.00"), true);
    f.paymentTermDays
        = field("contactPaymentTerm", contactFormFieldsText("مدة السداد (يوم)"), QStringLiteral("30"), true);
    f.notes = field("contactNotes", contactFormFieldsText("ملاحظات"), contactFormFieldsText("ملاحظات إضافية..."));
    // Each text field holds its column's limit while typing and pasting.
    const std::pair<TextField*, const char*> limited[] = {{f.name, "name"},
                                                          {f.nameAr, "nameAr"},
                                                          {f.code, "code"},
                                                          {f.phone, "phone"},
                                                          {f.mobile, "mobile"},
                                                          {f.email, "email"},
                                                          {f.address, "address"},
                                                          {f.city, "city"},
                                                          {f.country, "country"},
                                                          {f.taxNumber, "taxNumber"},
                                                          {f.notes, "notes"}};
    // The credit limit and payment term are left out because they are stored as numbers;
    // ContactDraft::errors() checks them by value.
    for (const auto& [text, column] : limited)
        text->setMaximumLength(textLimit<Contact>(column));
    // Only pointers are copied here, so every copy of the struct refers to the same inputs.
    return f;
}

// The member pointers let one loop work in both directions: draft.*text is written when the form
// is read and read when the form is filled. The order also decides which refused input receives
// the focus, so it should follow the page.
QList<std::pair<TextField*, QString ContactDraft::*>> ContactFormFields::inOrder() const
{
    return {{name, &ContactDraft::name},
            {nameAr, &ContactDraft::nameAr},
            {code, &ContactDraft::code},
            {phone, &ContactDraft::phone},
            {mobile, &ContactDraft::mobile},
            {email, &ContactDraft::email},
            {address, &ContactDraft::address},
            {city, &ContactDraft::city},
            {country, &ContactDraft::country},
            {taxNumber, &ContactDraft::taxNumber},
            {creditLimit, &ContactDraft::creditLimit},
            {paymentTermDays, &ContactDraft::paymentTermDays},
            {notes, &ContactDraft::notes}};
}

} // namespace ledrovo
