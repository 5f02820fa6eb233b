/*
 * Converts the company settings form between its shapes: a stored tenant row becomes form texts,
 * and the form becomes either a row to write or the JSON body for the server. Blank texts are
 * dropped by one shared helper, so the row and the body agree on what counts as empty. Nothing
 * here reads or writes the database or the network; callers pass in the row, the id and the time.
 */
#include "data/services/CompanyProfile.h"

#include "platform/services/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace ledrovo
{

namespace
{

// Trims before testing, so "  " gives nothing and " Omdurman " gives "Omdurman".
std::optional<QString> nonBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

void addIfNonBlank(Json& body, const char* key, const QString& text)
{
    if (const std::optional<QString> value = nonBlank(text))
        body[key] = value->toStdString();
}

} // namespace

CompanyProfile CompanyProfile::fromTenant(const Tenant& tenant)
{
    return CompanyProfile {
        .companyName = tenant.companyName,
        .companyNameAr = tenant.companyNameAr.value_or(QString()),
        .email = tenant.email.value_or(QString()),
        .phone = tenant.phone.value_or(QString()),
        .address = tenant.address.value_or(QString()),
        .city = tenant.city.value_or(QString()),
        .country = tenant.country,
        .taxNumber = tenant.taxNumber.value_or(QString()),
        .commercialRegister = tenant.commercialRegister.value_or(QString()),
        .website = tenant.website.value_or(QString()),
        .industry = tenant.industry.value_or(QString()),
        .currency = tenant.currency,
        .logoPath = tenant.logoPath,
    };
}

TenantsCompanion CompanyProfile::toInsert(const QString& tenantId, const QDateTime& now) const
{
    // Starts from the update row, so a column added there reaches new rows as well; only the id
    // and creation time are extra.
    TenantsCompanion row = toUpdate(now);
    row.id = tenantId;
    row.createdAt = now;
    return row;
}

TenantsCompanion CompanyProfile::toUpdate(const QDateTime& now) const
{
    // An empty path counts as no logo, but a real one is kept untrimmed because it must still
    // match the file on disk.
    const std::optional<QString> logo = logoPath && !logoPath->isEmpty() ? logoPath : std::nullopt;
    return TenantsCompanion {
        .companyName = companyName.trimmed(),
        .companyNameAr = nonBlank(companyNameAr),
        .logoPath = logo,
        .email = nonBlank(email),
        .phone = nonBlank(phone),
        .address = nonBlank(address),
        .city = nonBlank(city),
        .country = nonBlank(country).value_or(QStringLiteral("السودان")),
        .taxNumber = nonBlank(taxNumber),
        .commercialRegister = nonBlank(commercialRegister),
        .currency = currency,
        .website = nonBlank(website),
        .industry = nonBlank(industry),
        .updatedAt = now,
    };
}

// A blank text leaves its key out instead of sending null or "". City, country, website, industry
// and logo path are not part of this body.
Json CompanyProfile::toServerBody() const
{
    Json body = Json::object();
    addIfNonBlank(body, "name", companyName);
    addIfNonBlank(body, "name_ar", companyNameAr);
    addIfNonBlank(body, "email", email);
    addIfNonBlank(body, "phone", phone);
    addIfNonBlank(body, "address", address);
    addIfNonBlank(body, "tax_number", taxNumber);
    addIfNonBlank(body, "commercial_registration", commercialRegister);
    body["currency_code"] = currency.toStdString();
    return body;
}

namespace CompanyLogo
{

QString newFileName()
{
    return QStringLiteral("logo_") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
}

QString folder()
{
    return QDir(Paths::documents()).filePath(QStringLiteral("logos"));
}

} // namespace CompanyLogo

} // namespace ledrovo
