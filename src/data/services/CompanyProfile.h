#pragma once

#include "data/database/tables/Tenants.h"
#include "platform/http/Json.h"
#include "platform/money/BookCurrency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace ledrovo
{

// What the company settings form holds, as typed; turned into the stored row and the server's profile here.
struct CompanyProfile
{
    QString companyName;
    QString companyNameAr;
    QString email;
    QString phone;
    QString address;
    QString city;
    QString country;
    QString taxNumber;
    QString commercialRegister;
    QString website;
    QString industry;
    QString currency = QString(BookCurrency::defaultCode);
    std::optional<QString> logoPath;

    // The form filled from a stored row: absent values are empty texts.
    static CompanyProfile fromTenant(const Tenant& tenant);

    // The row to insert for a business that has none yet: blank texts are stored as NULL, a blank country as
    // "Sudan", both time stamps `now`.
    TenantsCompanion toInsert(const QString& tenantId, const QDateTime& now) const;
    // The same columns for the stored row; its id and creation time stay.
    TenantsCompanion toUpdate(const QDateTime& now) const;
    // The server's tenant profile: the non-blank texts among its fields (trimmed) and always the currency.
    Json toServerBody() const;
};

// What a load finds: the stored row (none for a business that has not saved its profile yet) and the form's
// values, which for a missing row are blank with "Sudan" as the country.
struct LoadedCompanyProfile
{
    std::optional<Tenant> row;
    CompanyProfile profile;
};

namespace CompanyLogo
{

// A logo is stored, and printed, at most this many pixels wide and tall.
inline constexpr int maximumPixels = 512;

// "logo_" + a new UUID v4 + ".png".
QString newFileName();
// The folder "logos" of the documents directory.
QString folder();

} // namespace CompanyLogo

} // namespace ledrovo
