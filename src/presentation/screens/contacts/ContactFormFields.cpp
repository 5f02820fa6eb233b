#include "presentation/screens/contacts/ContactFormFields.h"

#include "kit/TextField.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString translated(const char* text)
{
    return QCoreApplication::translate("ContactFormScreen", text);
}

} // namespace

ContactFormFields ContactFormFields::create()
{
    const auto field = [](const char* name, const QString& label, const QString& hint, bool isLatin = false) {
        return new TextField({QString::fromLatin1(name),
                              label,
                              hint,
                              std::nullopt,
                              isLatin ? TextField::Script::Latin : TextField::Script::Native});
    };
    ContactFormFields f {};
    f.name = field("contactName", translated("الاسم *"), translated("اسم العميل أو المورد"));
    f.nameAr = field("contactNameAr", translated("الاسم بالعربية"), translated("اسم بديل (اختياري)"));
    f.code = field("contactCode", translated("الكود"), translated("يُنشأ تلقائياً"), true);
    f.phone = field("contactPhone", translated("الهاتف"), QStringLiteral("0123456789"), true);
    f.mobile = field("contactMobile", translated("الجوال"), QStringLiteral("0912345678"), true);
    f.email = field("contactEmail", translated("البريد الإلكتروني"), QStringLiteral("name@example.com"), true);
    f.address = field("contactAddress", translated("العنوان"), translated("العنوان التفصيلي"));
    f.city = field("contactCity", translated("المدينة"), translated("الخرطوم"));
    f.country = field("contactCountry", translated("الدولة"), translated("السودان"));
    f.taxNumber = field("contactTaxNumber", translated("الرقم الضريبي"), translated("رقم التسجيل الضريبي"), true);
    f.creditLimit = field("contactCreditLimit", translated("حد الائتمان (ج.س)"), QStringLiteral("0.00"), true);
    f.paymentTermDays = field("contactPaymentTerm", translated("مدة السداد (يوم)"), QStringLiteral("30"), true);
    f.notes = field("contactNotes", translated("ملاحظات"), translated("ملاحظات إضافية..."));
    return f;
}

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
