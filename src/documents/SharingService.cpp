/*
 * Builds Arabic plain-text messages for the day summary, a debt reminder and an invoice, and hands
 * them to WhatsApp or to the share dialog. The format functions only turn their arguments into
 * text; the share coroutines call them and pass the result on. A phone number is first checked,
 * then normalized, and only then placed in a link. When the phone is refused or the link does not
 * open, the same message goes to the share dialog with a notice saying why, so the text is not
 * lost. No state is kept between calls.
 */
#include "documents/SharingService.h"

#include "documents/DocumentFiles.h"
#include "gui/desktop/Share.h"
#include "gui/desktop/UrlLauncher.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"
#include "platform/text/BidiText.h"
#include "platform/text/Digits.h"
#include "platform/text/Formatters.h"
#include "platform/text/UserText.h"

namespace ledrovo
{

namespace
{

// The heavy rule frames the title and the closing line of each message, while the lighter one
// below encloses the item list of an invoice.
const QString separatorLine = QString(18, QChar(0x2501));
const QString itemRule = QString(17, QChar(0x2500));
// WhatsApp shows text between underscores as italic and text between asterisks as bold, so the
// marks in these messages must stay in pairs.
const QString closingLine = QStringLiteral("📱 _ليدروفو - نظام المحاسبة الذكي_");
// Digits only, without a plus sign, because it is prepended to bare digits and compared with their
// start.
const QString countryCode = QStringLiteral("249");

QString sharingServiceMoney(double amount, int decimals)
{
    return Formatters::grouped(amount, decimals);
}

QString sharingServiceDateText(const QDateTime& moment)
{
    return Formatters::dateTime(moment, QStringLiteral("yyyy/MM/dd"));
}

// Every line of a message, the last included, ends with a line feed.
class MessageLines
{
public:
    // Since + binds tighter than <<, a whole concatenation arrives here as one line. Streaming an
    // empty QString therefore gives a blank line, which is how the messages space their sections.
    MessageLines& operator<<(const QString& line)
    {
        _text += line;
        _text += QLatin1Char('\n');
        return *this;
    }
    QString text() const { return _text; }

private:
    QString _text;
};

// Both spellings count as a sale, and the match is case-sensitive. With any other type the invoice
// message is worded as a purchase, with a supplier instead of a customer.
bool isSalesInvoice(const Invoice& invoice)
{
    return invoice.invoiceType == QLatin1String("sales") || invoice.invoiceType == QLatin1String("sale");
}

} // namespace

QString SharingService::formatDailySummaryMessage(
    const QDateTime& day, double debtsCollected, double debtsPaid, double expenses, double revenue, int debtDecimals)
{
    // Expenses are passed negated, so the sum is revenue less expenses: 500 and 620 give -120,
    // which is marked with the cross. A net of exactly 0 gets the check mark.
    const double net = Money::plus(revenue, -expenses, Money::ledgerDecimals);
    // Two precisions meet in this message: revenue, expenses and net print with the ledger's
    // decimals, the debt amounts with those the caller gives.
    const auto ledger = [](double amount) { return sharingServiceMoney(amount, Money::ledgerDecimals); };
    const auto debts = [debtDecimals](double amount) { return sharingServiceMoney(amount, debtDecimals); };
    const QString currency = QStringLiteral(" ج.س");
    MessageLines lines;
    lines << separatorLine << QStringLiteral("📊 *الكشف اليومي*") << QStringLiteral("📅 ") + sharingServiceDateText(day)
          << separatorLine << QString() << QStringLiteral("💵 *الإيرادات والمصروفات:*")
          << QStringLiteral("   📈 الإيرادات: ") + ledger(revenue) + currency
          << QStringLiteral("   📉 المصروفات: ") + ledger(expenses) + currency
          << QStringLiteral("   ") + (net >= 0 ? QStringLiteral("✅") : QStringLiteral("❌"))
            + QStringLiteral(" الصافي: ") + ledger(net) + currency
          << QString();
    // The heading depends on either amount being above 0, so a day without debt movements shows no
    // empty debts section. Each amount is then tested again, because one of them may still be 0.
    if (debtsCollected > 0 || debtsPaid > 0) {
        lines << QStringLiteral("💳 *الديون:*");
        if (debtsCollected > 0)
            lines << QStringLiteral("   📥 محصّل: ") + debts(debtsCollected) + currency;
        if (debtsPaid > 0)
            lines << QStringLiteral("   📤 مدفوع: ") + debts(debtsPaid) + currency;
        lines << QString();
    }
    lines << separatorLine << closingLine;
    return lines.text();
}

// The current moment is a parameter, so the text depends on the arguments alone; the sharing
// coroutine supplies the clock's time.
QString SharingService::formatDebtReminderMessage(const std::optional<Contact>& contact,
                                                  const Debt& debt,
                                                  const QDateTime& now,
                                                  int decimals)
{
    const auto money = [decimals](double amount) { return sharingServiceMoney(amount, decimals); };
    // The debt type picks both the icon and the party's title: debtor for "receivable", creditor
    // for every other value.
    const bool isReceivable = debt.debtType == QLatin1String("receivable");
    const QString currency = QLatin1Char(' ') + Formatters::currencyLabel(debt.currency);
    MessageLines lines;
    lines << separatorLine
          << (isReceivable ? QStringLiteral("📥") : QStringLiteral("📤")) + QStringLiteral(" *تذكير بالدين*")
          << separatorLine << QString();
    // Without a contact the party line is left out, and the amounts follow directly.
    if (contact)
        lines << QStringLiteral("👤 ") + (isReceivable ? QStringLiteral("المدين") : QStringLiteral("الدائن"))
                + QStringLiteral(": *") + UserText::inLine(contact->name) + QStringLiteral("*");
    // The paid amount is not read from a field of its own but derived as original less remaining:
    // an original of 1000 with 400 remaining shows 600 paid.
    lines << QStringLiteral("💰 المبلغ الأصلي: ") + money(debt.originalAmount) + currency
          << QStringLiteral("✅ المدفوع: ")
            + money(Money::remaining(debt.originalAmount, debt.remainingAmount, decimals)) + currency
          << QString() << QStringLiteral("⏳ *المتبقي: ") + money(debt.remainingAmount) + currency + QStringLiteral("*")
          << QString();
    if (debt.dueDate) {
        lines << QStringLiteral("📅 تاريخ الاستحقاق: ") + sharingServiceDateText(*debt.dueDate);
        // This compares moments, not calendar days, and a due date equal to the given moment is
        // not yet overdue.
        if (*debt.dueDate < now)
            lines << QStringLiteral("⚠️ *الدين متأخر عن موعد السداد*");
    }
    if (debt.description && !debt.description->isEmpty())
        lines << QString() << QStringLiteral("📝 البيان: ") + UserText::inLine(*debt.description);
    lines << QString() << separatorLine << closingLine;
    return lines.text();
}

QString SharingService::formatInvoiceMessage(const InvoiceWithLines& invoiceWithLines)
{
    const Invoice& invoice = invoiceWithLines.invoice;
    const bool isSales = isSalesInvoice(invoice);
    const QString currency = QLatin1Char(' ') + Formatters::currencyLabel(invoice.currency);
    // One precision, the one carried with the invoice, serves every amount in the message;
    // quantities have their own format.
    const auto money
        = [decimals = invoiceWithLines.decimals](double amount) { return sharingServiceMoney(amount, decimals); };
    MessageLines lines;
    lines << separatorLine
          << QStringLiteral("📄 *فاتورة ") + (isSales ? QStringLiteral("مبيعات") : QStringLiteral("مشتريات"))
            + QStringLiteral("*")
          << separatorLine << QString()
          << QStringLiteral("🔢 رقم الفاتورة: *") + UserText::inLine(invoice.invoiceNumber) + QStringLiteral("*")
          << QStringLiteral("📅 التاريخ: ") + sharingServiceDateText(invoice.invoiceDate);
    if (invoiceWithLines.contact)
        lines << QStringLiteral("👤 ") + (isSales ? QStringLiteral("العميل") : QStringLiteral("المورد"))
                + QStringLiteral(": ") + UserText::inLine(invoiceWithLines.contact->name);
    lines << QString() << QStringLiteral("📦 *البنود:*") << itemRule;
    // The line total is printed as stored, not multiplied out here, so the text repeats the
    // invoice's own figures.
    for (const InvoiceLine& line : invoiceWithLines.lines)
        lines << QStringLiteral("• ") + UserText::inLine(line.description)
              << QStringLiteral("  ") + Formatters::quantity(line.quantity) + QStringLiteral(" × ")
                + money(line.unitPrice) + QStringLiteral(" = ") + money(line.lineTotal) + currency;
    lines << itemRule << QString() << QStringLiteral("💰 *الإجمالي:*");
    // The discount is held as a positive amount and the minus sign is part of the label: 50 prints
    // as -50. Discount and tax rows appear only above 0.
    if (invoice.discountAmount > 0)
        lines << QStringLiteral("   الخصم: -") + money(invoice.discountAmount) + currency;
    if (invoice.taxAmount > 0)
        lines << QStringLiteral("   الضريبة: ") + money(invoice.taxAmount) + currency;
    lines << QStringLiteral("   *المجموع: ") + money(invoice.totalAmount) + currency + QStringLiteral("*");
    // With a total of 100 and 40 paid, both the 40 and the remaining 60 are shown. Once nothing
    // remains only the paid row is printed, and an unpaid invoice shows neither.
    if (invoice.paidAmount > 0) {
        lines << QStringLiteral("   ✅ المدفوع: ") + money(invoice.paidAmount) + currency;
        const double remaining = Money::remaining(invoice.totalAmount, invoice.paidAmount, invoiceWithLines.decimals);
        if (remaining > 0.0)
            lines << QStringLiteral("   ⏳ المتبقي: ") + money(remaining) + currency;
    }
    lines << QString() << separatorLine << closingLine;
    return lines.text();
}

// Returns an empty string when the text holds no digits. The checks run in order, from the most
// explicit international form to the local one, and an early return keeps the country code from
// being added to a number that already has one.
QString SharingService::normalizePhoneNumber(const QString& phoneNumber)
{
    const QString trimmed = phoneNumber.trimmed();
    const bool hasPlus = trimmed.startsWith(QLatin1Char('+'));
    QString digits;
    // Digits are converted to western ones before the filter, which keeps only 0 to 9; otherwise a
    // number typed in Arabic digits would be dropped entirely. Spaces, dashes and brackets fall
    // away here.
    for (const QChar character : Digits::western(trimmed))
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            digits += character;
    if (digits.isEmpty())
        return {};
    if (hasPlus)
        return QLatin1Char('+') + digits;
    // "00" is the international prefix: the country code follows it.
    if (digits.startsWith(QLatin1String("00")))
        return digits.mid(2);
    // A single leading zero is the local trunk prefix and gives way to the country code:
    // 0912345678 becomes 249912345678.
    if (digits.startsWith(QLatin1Char('0')))
        digits = countryCode + digits.mid(1);
    // Covers a local number typed without its zero: 912345678 becomes 249912345678. Digits that
    // already begin with 249 stay as they are.
    if (!digits.startsWith(countryCode))
        digits.prepend(countryCode);
    return digits;
}

// Has three outcomes: both fields empty when there is no phone to use, a refusal text when the
// phone cannot be read as one number, or the normalized number. Callers must look at the refusal
// first, since an empty number alone does not tell the first two apart.
SharingService::WhatsAppRecipient SharingService::whatsAppRecipient(const std::optional<QString>& phoneNumber)
{
    if (!phoneNumber)
        return {};
    const QString phone = phoneNumber->trimmed();
    int digits = 0;
    bool hasOtherCharacters = false;
    // By character, not by UTF-16 unit: a digit outside the basic plane is one digit, as every other reader
    // of typed numbers takes it (Digits).
    const QList<uint> characters = phone.toUcs4();
    for (qsizetype index = 0; index < characters.size(); ++index) {
        const char32_t code = characters.at(index);
        // Besides digits, only spaces, dashes, brackets, direction marks and a plus in first place
        // are accepted. The range test comes before the cast to char16_t, which would otherwise
        // cut a larger code down to an unrelated character.
        if (Digits::valueOf(code) >= 0)
            ++digits;
        else if (!(QChar::isSpace(code) || code == U'-' || code == U'(' || code == U')' || (code == U'+' && index == 0)
                   || (code <= 0xFFFF && BidiText::isDirectionControl(QChar(char16_t(code))))))
            hasOtherCharacters = true;
    }
    // A field holding nothing but separators, such as "-", counts as no phone rather than as a
    // wrong one, so the user gets no refusal.
    if (digits == 0 && !hasOtherCharacters)
        return {};
    const QString shown = QStringLiteral("«") + BidiText::leftToRight(UserText::oneLine(phone)) + QStringLiteral("»");
    if (hasOtherCharacters)
        return {.refusal = QStringLiteral("لم تُوجَّه الرسالة إلى أحد: الهاتف %1 ليس رقماً واحداً، ففيه حروف أو رموز ليست "
                                          "من رقم الهاتف. اختر المستلم بنفسك.")
                               .arg(shown)};
    // Normalizing drops everything except digits and a leading plus, so it must follow the
    // character check; two numbers joined by a slash would otherwise merge into one.
    const QString number = normalizePhoneNumber(phone);
    // The length is measured after the country code is added, and the plus is not counted:
    // 0912345678 counts as 12 digits, not 10.
    if (number.size() - (number.startsWith(QLatin1Char('+')) ? 1 : 0) > maximumPhoneDigits)
        return {.refusal = QStringLiteral("لم تُوجَّه الرسالة إلى أحد: الهاتف %1 ليس رقماً واحداً، ففيه أرقام أكثر "
                                          "مما في رقم هاتف واحد. اختر المستلم بنفسك.")
                               .arg(shown)};
    return {.number = number};
}

// With no usable number, whether absent or refused, the link names no recipient and WhatsApp lets
// the user choose one.
QUrl SharingService::whatsAppUrl(const QString& message, const std::optional<QString>& phoneNumber)
{
    // The message is encoded before it is joined to the address, so an ampersand, a hash or a line
    // feed in it cannot end the text parameter early. Building from already encoded bytes avoids
    // encoding it twice.
    const QByteArray encodedMessage = QUrl::toPercentEncoding(message);
    const QString number = whatsAppRecipient(phoneNumber).number;
    const QByteArray address = number.isEmpty()
        ? QByteArrayLiteral("whatsapp://send?text=")
        : QByteArrayLiteral("https://wa.me/") + number.toLatin1() + QByteArrayLiteral("?text=");
    return QUrl::fromEncoded(address + encodedMessage, QUrl::StrictMode);
}

// Neither the message nor the link (which carries it) is logged: it holds the customer's name and amounts.
QCoro::Task<> SharingService::_shareViaWhatsApp(QString message, std::optional<QString> phoneNumber)
{
    // Checked here although whatsAppUrl checks again, because the link alone cannot show that a
    // phone was refused.
    const WhatsAppRecipient recipient = whatsAppRecipient(phoneNumber);
    if (!recipient.refusal.isEmpty()) {
        // Not sent to a number the phone does not hold: the user reads why and picks the recipient.
        const QString subject;
        co_await DocumentFiles::share().shareText(message, subject, recipient.refusal);
        co_return;
    }
    const QUrl url = whatsAppUrl(message, phoneNumber);
    UrlLauncher& launcher = DocumentFiles::urlLauncher();
    const bool canOpen = co_await launcher.canLaunch(url);
    bool isOpened = false;
    // A link that cannot be opened and a launch that reports failure both leave the flag false and
    // lead to the same fallback below.
    if (canOpen)
        isOpened = co_await launcher.launch(url);
    if (isOpened)
        co_return;
    // A link nothing could open (no WhatsApp, no browser) still leaves the message to copy and send by hand.
    const QString subject;
    const QString notice = whatsAppUnavailableNotice();
    co_await DocumentFiles::share().shareText(message, subject, notice);
}

QString SharingService::whatsAppUnavailableNotice()
{
    return QStringLiteral("تعذّر فتح واتساب على هذا الجهاز. انسخ الرسالة وأرسلها من التطبيق الذي تريده.");
}

// The summary belongs to no contact, so no number is passed and the recipient is chosen in
// WhatsApp. Here as in the other coroutines, arguments are taken by value so that they outlive the
// suspension points.
QCoro::Task<> SharingService::shareDailySummaryViaWhatsApp(
    QDateTime day, double debtsCollected, double debtsPaid, double expenses, double revenue, int debtDecimals)
{
    QString message = formatDailySummaryMessage(day, debtsCollected, debtsPaid, expenses, revenue, debtDecimals);
    co_await _shareViaWhatsApp(std::move(message), std::nullopt);
}

QCoro::Task<> SharingService::shareDebtReminderViaWhatsApp(std::optional<Contact> contact,
                                                           Debt debt,
                                                           std::optional<QString> phoneNumber,
                                                           int decimals)
{
    QString message = formatDebtReminderMessage(contact, debt, Clock::now(), decimals);
    // A number given by the caller wins over the contact's own. The test is for presence, not
    // content, so an empty string still counts as given and leaves the message without a
    // recipient.
    std::optional<QString> number = phoneNumber ? phoneNumber : contact ? contact->phone : std::nullopt;
    co_await _shareViaWhatsApp(std::move(message), std::move(number));
}

// Goes straight to the share dialog without trying WhatsApp, with the invoice number in the
// subject.
QCoro::Task<> SharingService::shareInvoice(InvoiceWithLines invoice)
{
    const QString message = formatInvoiceMessage(invoice);
    const QString subject = QStringLiteral("فاتورة ") + UserText::inLine(invoice.invoice.invoiceNumber);
    co_await DocumentFiles::share().shareText(message, subject);
}

QCoro::Task<> SharingService::shareInvoiceViaWhatsApp(InvoiceWithLines invoice, std::optional<QString> phoneNumber)
{
    QString message = formatInvoiceMessage(invoice);
    co_await _shareViaWhatsApp(std::move(message), std::move(phoneNumber));
}

} // namespace ledrovo
