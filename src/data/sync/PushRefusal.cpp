/*
 * Sorts a failed answer to a pushed record into set aside, end the run or stay queued, and words
 * the Arabic note for one that waits. The sorting goes by the HTTP status, and for a 404 also by
 * the request that was sent. A note joins the noun of the entity type, the label and a reason
 * picked from the status. The functions keep no changing state and leave the queue alone; the
 * caller acts on the result.
 */
#include "data/sync/PushRefusal.h"

#include <QHash>

namespace ledrovo
{

namespace
{

// The most of a label a note quotes.
constexpr qsizetype labelLimit = 40;

// What an answer that kept a record waiting was about.
QString waitingReason(int status)
{
    if (status == 404 || status == 405)
        return QStringLiteral("لا يقبل الخادم هذا الطلب على عنوانه (%1)").arg(status);
    if (status == 413)
        return QStringLiteral("أكبر مما يقبله الخادم (413)");
    return QStringLiteral("لم يقبله الخادم الآن (%1)").arg(status);
}

} // namespace

bool endsTheRun(const HttpException& failure)
{
    // Without a status the optional is empty and equals neither number, so a lost connection gives
    // false.
    const std::optional<int> status
        = failure.kind() == HttpFailureKind::BadResponse ? failure.statusCode() : std::nullopt;
    return status == 401 || status == 403;
}

PushRefusal pushRefusalOf(const HttpException& failure,
                          const SentRequest& sent,
                          const std::function<bool(const HttpException&)>& inConflictSet)
{
    const std::optional<int> status
        = failure.kind() == HttpFailureKind::BadResponse ? failure.statusCode() : std::nullopt;
    if (!status)
        return PushRefusal::StaysQueued;
    // Comes before the conflict set, so a member that lists 403 there still ends the run instead
    // of setting its records aside.
    if (endsTheRun(failure))
        return PushRefusal::EndsRun;
    if ((inConflictSet && inConflictSet(failure)) || *status == 422)
        return PushRefusal::SetAside;
    // A change sent to the row's own address that the server answers it does not have (deleted there, or never
    // received). A 404 to a create, or to a request on the member's base path, is about the address.
    if (*status == 404 && sent.operation != QLatin1String("create") && !sent.entityId.isEmpty()
        && sent.path.contains(sent.entityId))
        return PushRefusal::SetAside;
    return PushRefusal::StaysQueued;
}

QString recordLabel(const Json& payload)
{
    if (!payload.is_object())
        return {};
    // The first key with non-empty text wins: a payload with both invoice_number and description
    // is named by its number.
    for (const char* key : {"invoice_number", "transaction_number", "name", "sku", "code", "description"}) {
        const auto found = payload.find(key);
        if (found != payload.end() && found->is_string() && !found->get<std::string>().empty()) {
            const QString label = fromUtf8(found->get<std::string>()).simplified();
            // A 50-character label becomes its first 40 characters and the ellipsis.
            return label.size() > labelLimit ? label.left(labelLimit) + QStringLiteral("…") : label;
        }
    }
    return {};
}

QString syncEntityNoun(const QString& entityType)
{
    static const QHash<QString, QString> nouns {
        {QStringLiteral("account"), QStringLiteral("حساب")},
        {QStringLiteral("journal"), QStringLiteral("دفتر يومية")},
        {QStringLiteral("transaction"), QStringLiteral("قيد")},
        {QStringLiteral("contact"), QStringLiteral("جهة اتصال")},
        {QStringLiteral("product"), QStringLiteral("منتج")},
        {QStringLiteral("invoice"), QStringLiteral("فاتورة")},
        {QStringLiteral("debt"), QStringLiteral("دين")},
        {QStringLiteral("debt_payment"), QStringLiteral("دفعة دين")},
        {QStringLiteral("exchange_rate"), QStringLiteral("سعر صرف")},
        {QStringLiteral("warehouse"), QStringLiteral("مخزن")},
        {QStringLiteral("inventory_category"), QStringLiteral("فئة مخزون")},
        {QStringLiteral("inventory_item"), QStringLiteral("صنف مخزون")},
    };
    return nouns.value(entityType, QStringLiteral("سجل"));
}

QString waitingNote(const WaitingRecord& record)
{
    QString row = syncEntityNoun(record.entityType);
    if (!record.label.isEmpty())
        row += QStringLiteral(" «%1»").arg(record.label);
    // Both values go in with one arg call, so a label that itself contains %2 stays as text and is
    // not replaced by the reason.
    return QStringLiteral("تغيير على %1 ينتظر الإرسال: %2").arg(row, waitingReason(record.status));
}

} // namespace ledrovo
