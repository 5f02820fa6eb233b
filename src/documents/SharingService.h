#pragma once

// Turns an invoice, a debt or a day's figures into a plain-text message (WhatsApp markup: *bold*, _italic_) and
// sends it: to WhatsApp, addressed to a telephone number when one is known, or, when the link cannot be opened
// (no WhatsApp, no browser), to the share dialog with the text to copy and a notice saying why. A telephone that is
// not one number (whatsAppRecipient) addresses no one: the message goes to the share dialog, whose notice names
// the phone and says why. Static operations only;
// the platform's link and share services come from the running application's plug-ins.
//
//     co_await SharingService::shareInvoiceViaWhatsApp(invoiceWithLines, QStringLiteral("0912 345 678"));

#include "data/database/tables/Contacts.h"
#include "data/database/tables/Debts.h"
#include "data/repositories/InvoiceWithLines.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace ledrovo
{

class SharingService
{
public:
    static QCoro::Task<> shareDailySummaryViaWhatsApp(QDateTime day,
                                                      double debtsCollected,
                                                      double debtsPaid,
                                                      double expenses,
                                                      double revenue,
                                                      int debtDecimals = Money::defaultDecimals);
    // Sent to the given number, else to the contact's telephone, else without a number.
    static QCoro::Task<> shareDebtReminderViaWhatsApp(std::optional<Contact> contact,
                                                      Debt debt,
                                                      std::optional<QString> phoneNumber = std::nullopt,
                                                      int decimals = Money::defaultDecimals);
    // The share dialog with the invoice message and "فاتورة " + the invoice number as its subject.
    static QCoro::Task<> shareInvoice(InvoiceWithLines invoice);
    static QCoro::Task<> shareInvoiceViaWhatsApp(InvoiceWithLines invoice,
                                                 std::optional<QString> phoneNumber = std::nullopt);

    // The revenue, the expenses and the net are the ledger's, at its decimals; the debts collected and paid are in
    // the sheet's currency, at `debtDecimals` (DailySummaryData::decimalsOf).
    static QString formatDailySummaryMessage(const QDateTime& day,
                                             double debtsCollected,
                                             double debtsPaid,
                                             double expenses,
                                             double revenue,
                                             int debtDecimals = Money::defaultDecimals);
    // A due date before now marks the debt overdue. The amounts are printed at `decimals`, those of the debt's
    // currency (DebtWithContact::decimals).
    static QString formatDebtReminderMessage(const std::optional<Contact>& contact,
                                             const Debt& debt,
                                             const QDateTime& now,
                                             int decimals = Money::defaultDecimals);
    static QString formatInvoiceMessage(const InvoiceWithLines& invoice);

    // Digits only, with a leading "+" kept: blanks, "-", "(" and ")" and every other character that is not a digit
    // are dropped; a leading "00" is the international prefix and is dropped; otherwise a leading 0 becomes the
    // country code 249, and 249 is put in front of a number that starts neither with "+" nor with 249.
    // "0 12" → "24912", "+1 23" → "+123", "00249 912345678" → "249912345678".
    static QString normalizePhoneNumber(const QString& phoneNumber);

    // Whom a telephone typed for a contact lets WhatsApp address. A phone is one number when it holds digits
    // (Western or Arabic-Indic), blanks, "-", "(" and ")" alone, with at most a leading "+", and no more digits
    // than one international number has (15); then `number` is its normalizePhoneNumber. Otherwise no one is
    // addressed and `refusal` says which phone and why, in Arabic: "0912abc345", "0912345678 ext 12" and
    // "0912345678 / 0912345679" are refused. No phone, an empty one or one without digits is none, and no refusal.
    struct WhatsAppRecipient
    {
        QString number {}; // empty: no one is addressed
        QString refusal {};
    };
    static WhatsAppRecipient whatsAppRecipient(const std::optional<QString>& phoneNumber);
    // The most digits an international telephone number has.
    static constexpr int maximumPhoneDigits = 15;

    // The click-to-chat address of the recipient's number (whatsAppRecipient), or the WhatsApp scheme link
    // without one; the message is percent-encoded into the "text" query.
    static QUrl whatsAppUrl(const QString& message, const std::optional<QString>& phoneNumber);
    // What the share dialog says when WhatsApp could not be opened.
    static QString whatsAppUnavailableNotice();

private:
    static QCoro::Task<> _shareViaWhatsApp(QString message, std::optional<QString> phoneNumber);
};

} // namespace ledrovo
