/*
 * Turns account rows and typed form text into what the account screens need, keeping no state
 * between calls. The list functions filter, count and look up rows in single passes. The form
 * functions work in order: checkAccountDraft judges a draft, then one of the two conversions trims
 * it into repository arguments. The conversions check nothing themselves, so a caller runs the
 * check first.
 */
#include "providers/accounts/AccountScreenState.h"

#include "data/database/tables/TextLimits.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString accountScreenStateText(const char* text)
{
    return QCoreApplication::translate("AccountForm", text);
}

std::optional<QString> requiredText(const QString& text, const char* message)
{
    if (text.trimmed().isEmpty())
        return accountScreenStateText(message);
    return std::nullopt;
}

std::optional<QString> accountScreenStateTrimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

QString accountDisplayName(const Account& account)
{
    // The fallback looks at the optional alone: an Arabic name that is present but empty is
    // returned as it is.
    return account.nameAr.value_or(account.nameEn);
}

QList<Account> filterAccounts(const QList<Account>& accounts,
                              const QList<AccountType>& types,
                              const QString& searchText,
                              const std::optional<QString>& typeCode)
{
    // Accounts carry only the id of their type, so the code is resolved to an id once, before the
    // loop.
    std::optional<qint64> typeId;
    if (typeCode) {
        const auto type = std::find_if(types.cbegin(), types.cend(), [&typeCode](const AccountType& candidate) {
            return candidate.code == *typeCode;
        });
        // Without this return an unknown code would leave typeId empty, and the loop would then
        // keep accounts of every type.
        if (type == types.cend())
            return {};
        typeId = type->id;
    }
    QList<Account> kept;
    for (const Account& account : accounts) {
        // An empty search skips the text test. With "10", an account coded "1010" stays, while one
        // coded "2200" stays only if one of its names contains "10".
        if (!searchText.isEmpty()) {
            const bool matches = account.nameAr.value_or(QString()).contains(searchText, Qt::CaseSensitive)
                || account.nameEn.contains(searchText, Qt::CaseSensitive)
                || account.code.contains(searchText, Qt::CaseSensitive);
            if (!matches)
                continue;
        }
        if (typeId && account.accountTypeId != *typeId)
            continue;
        kept.append(account);
    }
    return kept;
}

QHash<qint64, int> countAccountsByType(const QList<Account>& accounts)
{
    QHash<qint64, int> counts;
    // The index operator inserts 0 for an id seen for the first time. Type ids 1, 1, 3 give 1 → 2
    // and 3 → 1; a type without accounts has no entry.
    for (const Account& account : accounts)
        ++counts[account.accountTypeId];
    return counts;
}

std::optional<AccountType> findAccountType(const QList<AccountType>& types, qint64 typeId)
{
    for (const AccountType& type : types) {
        if (type.id == typeId)
            return type;
    }
    return std::nullopt;
}

AccountDraftErrors checkAccountDraft(const AccountDraft& draft, bool checksType)
{
    AccountDraftErrors errors;
    if (checksType && !draft.accountTypeId)
        errors.accountType = accountScreenStateText("اختر نوع الحساب");
    errors.code = requiredText(draft.code, "أدخل رقم الحساب");
    errors.nameAr = requiredText(draft.nameAr, "أدخل اسم الحساب بالعربي");
    errors.nameEn = requiredText(draft.nameEn, "أدخل اسم الحساب بالإنجليزي");
    // Measured as stored: trimmed.
    const auto tooLong = [](std::optional<QString>& error, const QString& text, const char* column) {
        // A field already refused keeps its first message, so the length is measured only where
        // the required check passed.
        if (!error)
            error = InputLimits::textLengthError(text.trimmed(), textLimit<Account>(column));
    };
    tooLong(errors.code, draft.code, "code");
    tooLong(errors.nameAr, draft.nameAr, "nameAr");
    tooLong(errors.nameEn, draft.nameEn, "nameEn");
    // The description may be empty; its length is the one thing that can refuse it.
    tooLong(errors.description, draft.description, "description");
    return errors;
}

// A draft without a type gets type id 0 here, so it must have passed checkAccountDraft with
// checksType set.
NewAccount newAccountFromDraft(const AccountDraft& draft, const QString& tenantId)
{
    return NewAccount {
        .tenantId = tenantId,
        .accountTypeId = draft.accountTypeId.value_or(0),
        .code = draft.code.trimmed(),
        .nameEn = draft.nameEn.trimmed(),
        .nameAr = draft.nameAr.trimmed(),
        .description = accountScreenStateTrimmedOrNone(draft.description),
    };
}

AccountUpdate accountUpdateFromDraft(const AccountDraft& draft, const QString& accountId, const QString& tenantId)
{
    // The draft's accountTypeId is left out on purpose of the update's fields: whatever the draft
    // holds there has no effect.
    return AccountUpdate {
        .accountId = accountId,
        .tenantId = tenantId,
        .code = draft.code.trimmed(),
        .nameEn = draft.nameEn.trimmed(),
        .nameAr = draft.nameAr.trimmed(),
        .description = accountScreenStateTrimmedOrNone(draft.description),
    };
}

} // namespace ledrovo
