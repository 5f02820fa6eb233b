/*
 * Converts between the text typed in the contact form and the values that are stored. Contact data
 * enters as a draft through of(), or is typed afresh, and leaves through toNew() or toUpdate().
 * Both of those turn an unreadable number into 0 without complaint, so errors() has to be
 * consulted first. The same trimming and day-parsing helpers serve the checks and the conversions,
 * which keeps what is checked equal to what is stored.
 */
#include "presentation/screens/contacts/ContactDraft.h"

#include "data/database/tables/TextLimits.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

#include <cmath>
#include <tuple>

namespace ledrovo
{

namespace
{

// Blank text becomes nullopt rather than an empty string, so "" and "  " are both stored as no
// value, while " A1 " becomes "A1".
std::optional<QString> trimmed(const QString& text)
{
    const QString kept = text.trimmed();
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept);
}

// Text that cannot be read counts as 0, which hides a typing mistake unless errors() has reported
// it.
double creditOf(const QString& text)
{
    return Formatters::parseTypedAmount(text).value_or(0.0);
}

// A payment term longer than a century is a typing slip.
constexpr double longestPaymentTermDays = 36500;

// Read as every other typed number, so Arabic-Indic digits count too.
std::optional<qint64> typedDays(const QString& text)
{
    const std::optional<double> days = Formatters::parseTypedAmount(text);
    // The null test has to come first because the rest dereferences. The range test keeps the cast
    // below within qint64, and the floor test refuses fractions: 30 equals its floor and passes,
    // 30.5 does not, 36500 passes and 36501 is refused.
    if (!days || *days < 0 || *days > longestPaymentTermDays || *days != std::floor(*days))
        return std::nullopt;
    return static_cast<qint64>(*days);
}

// Empty and refused text both give 0 here; errors() is where the two are told apart.
qint64 daysOf(const QString& text)
{
    return typedDays(text).value_or(0);
}

QString contactDraftText(const char* text)
{
    return QCoreApplication::translate("ContactDraft", text);
}

} // namespace

// Trims exactly as toNew() and toUpdate() do, so a name of spaces is refused instead of being
// stored empty.
std::optional<QString> ContactDraft::nameError() const
{
    if (name.trimmed().isEmpty())
        return contactDraftText("الاسم مطلوب");
    return std::nullopt;
}

NewContact ContactDraft::toNew(const QString& tenantId) const
{
    return {.tenantId = tenantId,
            .contactType = contactType,
            .name = name.trimmed(),
            .nameAr = trimmed(nameAr),
            .code = trimmed(code),
            .phone = trimmed(phone),
            .mobile = trimmed(mobile),
            .email = trimmed(email),
            .address = trimmed(address),
            .city = trimmed(city),
            .country = trimmed(country),
            .taxNumber = trimmed(taxNumber),
            .creditLimit = creditOf(creditLimit),
            .paymentTermDays = daysOf(paymentTermDays),
            .notes = trimmed(notes)};
}

// An empty hash means that nothing was refused. The keys match the object names given in
// ContactFormFields::create(), so renaming a key or a field means changing both.
QHash<QString, QString> ContactDraft::errors() const
{
    QHash<QString, QString> found;
    // The third entry is the column name that textLimit looks up. The middle pointers point into
    // this draft and serve only during the call.
    const QList<std::tuple<const char*, const QString*, const char*>> texts {
        {"contactName", &name, "name"},
        {"contactNameAr", &nameAr, "nameAr"},
        {"contactCode", &code, "code"},
        {"contactPhone", &phone, "phone"},
        {"contactMobile", &mobile, "mobile"},
        {"contactEmail", &email, "email"},
        {"contactAddress", &address, "address"},
        {"contactCity", &city, "city"},
        {"contactCountry", &country, "country"},
        {"contactTaxNumber", &taxNumber, "taxNumber"},
        {"contactNotes", &notes, "notes"},
    };
    // Measured as stored: trimmed.
    for (const auto& [key, text, column] : texts) {
        if (const std::optional<QString> error
            = InputLimits::textLengthError(text->trimmed(), textLimit<Contact>(column)))
            found.insert(QString::fromLatin1(key), *error);
    }
    if (const std::optional<QString> error = nameError())
        found.insert(QStringLiteral("contactName"), *error);
    const InputLimits::AmountReading credit = InputLimits::readTypedAmount(creditLimit);
    if (credit.problem == InputLimits::AmountProblem::TooLarge)
        found.insert(QStringLiteral("contactCreditLimit"), InputLimits::tooLargeAmountMessage());
    else if (credit.problem == InputLimits::AmountProblem::NotANumber)
        found.insert(QStringLiteral("contactCreditLimit"), contactDraftText("الرجاء إدخال مبلغ صحيح"));
    // A blank term is allowed and stored as 0, so only text that typedDays refuses gets a message.
    if (!paymentTermDays.trimmed().isEmpty() && !typedDays(paymentTermDays))
        found.insert(QStringLiteral("contactPaymentTerm"), contactDraftText("الرجاء إدخال عدد أيام صحيح"));
    return found;
}

// Carries the id and the active flag, where toNew() carries the tenant instead. An optional text
// the user has cleared goes out as nullopt.
ContactUpdate ContactDraft::toUpdate(const QString& id) const
{
    return {.id = id,
            .isActive = isActive,
            .name = name.trimmed(),
            .nameAr = trimmed(nameAr),
            .contactType = contactType,
            .code = trimmed(code),
            .phone = trimmed(phone),
            .mobile = trimmed(mobile),
            .email = trimmed(email),
            .address = trimmed(address),
            .city = trimmed(city),
            .country = trimmed(country),
            .taxNumber = trimmed(taxNumber),
            .creditLimit = creditOf(creditLimit),
            .paymentTermDays = daysOf(paymentTermDays),
            .notes = trimmed(notes)};
}

ContactDraft ContactDraft::of(const Contact& contact)
{
    ContactDraft draft;
    draft.contactType = contact.contactType;
    draft.isActive = contact.isActive;
    draft.name = contact.name;
    draft.nameAr = contact.nameAr.value_or(QString());
    draft.code = contact.code.value_or(QString());
    draft.phone = contact.phone.value_or(QString());
    draft.mobile = contact.mobile.value_or(QString());
    draft.email = contact.email.value_or(QString());
    draft.address = contact.address.value_or(QString());
    draft.city = contact.city.value_or(QString());
    draft.country = contact.country.value_or(QString());
    draft.taxNumber = contact.taxNumber.value_or(QString());
    // A limit of 0 or less shows as an empty field, and creditOf() falls back to 0 when it is
    // saved again.
    draft.creditLimit = contact.creditLimit > 0 ? Formatters::shortest(contact.creditLimit) : QString();
    draft.paymentTermDays = contact.paymentTermDays >= 1 ? QString::number(contact.paymentTermDays) : QString();
    draft.notes = contact.notes.value_or(QString());
    return draft;
}

} // namespace ledrovo
