#include "presentation/screens/contacts/ContactDetails.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/contacts/ContactFilter.h"
#include "presentation/screens/debts/DebtEntry.h"

#include <QCoreApplication>
#include <QFont>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace ledrovo::ContactDetails
{

namespace
{

QString contactDetailsText(const char* text)
{
    return QCoreApplication::translate("ContactDetails", text);
}

QVariant contactDetailsToneColour(std::optional<Tone> tone, int role)
{
    if (role != Qt::ForegroundRole || !tone)
        return {};
    return AppTheme::current().tone(*tone).foreground;
}

std::optional<Tone> signTone(double amount)
{
    if (amount > 0)
        return Tone::Success;
    if (amount < 0)
        return Tone::Danger;
    return std::nullopt;
}

QString money(double amount, const QString& currency = QStringLiteral("SDG"))
{
    return Formatters::money(amount, currency);
}

// A statement amount: a plain number in pounds, another currency with its label ("10.00 USD").
QString statementAmount(double amount, const QString& currency)
{
    const QString number = Formatters::fixed(amount, 2);
    return currency == QLatin1String("SDG") ? number : number + QLatin1Char(' ') + currency;
}

// A money column (drawn left to right, so a minus stays in front) of a text that carries its currency.
template <typename T>
ColumnDescriptor<T> moneyText(const QString& header, std::function<QString(const T&)> textOf)
{
    ColumnDescriptor<T> column = ColumnDescriptor<T>::text(header, std::move(textOf));
    column.kind = ColumnKind::Money;
    column.alignment = Qt::AlignTrailing | Qt::AlignVCenter;
    return column;
}

// A phone number reads left to right on the page, however it was typed.
std::optional<QString> phoneText(const std::optional<QString>& phone)
{
    return phone ? std::optional<QString>(BidiText::leftToRight(*phone)) : std::nullopt;
}

QLabel* line(const QString& text, std::optional<Tone> tone = std::nullopt, TextStyle style = TextStyle::Body)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    setTextStyle(label, style);
    if (tone)
        Tones::apply(label, *tone);
    return label;
}

// A titled group of "label: value" rows; none when no row has a value.
QWidget* section(const QString& title, const QList<std::pair<QString, std::optional<QString>>>& rows, bool always)
{
    auto* box = new QWidget;
    auto* layout = new QFormLayout(box);
    int shown = 0;
    for (const auto& [label, value] : rows) {
        if (!value || value->isEmpty())
            continue;
        layout->addRow(label + QStringLiteral(":"), new QLabel(*value));
        ++shown;
    }
    if (!shown && !always) {
        delete box;
        return nullptr;
    }
    auto* titled = new QWidget;
    auto* column = new QVBoxLayout(titled);
    column->addWidget(line(title, std::nullopt, TextStyle::SectionHeader));
    column->addWidget(box);
    return titled;
}

} // namespace

QList<ColumnDescriptor<ContactStatementEntry>> statementColumns()
{
    using Column = ColumnDescriptor<ContactStatementEntry>;
    return {
        Column::date(contactDetailsText("التاريخ"), [](const ContactStatementEntry& entry) { return entry.date; })
            .withWidthShare(2),
        // The reference (a piece of the record's id) says nothing to a trader: it stays a tool tip.
        Column::text(contactDetailsText("البيان"), [](const ContactStatementEntry& entry) { return entry.description; })
            .withWidthShare(4)
            .withRole([](const ContactStatementEntry& entry, int role) -> QVariant {
                if (role == Qt::ToolTipRole)
                    return BidiText::isolate(entry.description) + QStringLiteral("  #") + entry.reference;
                return {};
            }),
        Column::text(contactDetailsText("مدين"),
                     [](const ContactStatementEntry& entry) {
                         return entry.debit > 0 ? statementAmount(entry.debit, entry.currency) : QString();
                     })
            .withWidthShare(2)
            .withRole(
                [](const ContactStatementEntry&, int role) { return contactDetailsToneColour(Tone::Success, role); }),
        Column::text(contactDetailsText("دائن"),
                     [](const ContactStatementEntry& entry) {
                         return entry.credit > 0 ? statementAmount(entry.credit, entry.currency) : QString();
                     })
            .withWidthShare(2)
            .withRole(
                [](const ContactStatementEntry&, int role) { return contactDetailsToneColour(Tone::Danger, role); }),
        moneyText<ContactStatementEntry>(
            contactDetailsText("الرصيد"),
            [](const ContactStatementEntry& entry) { return statementAmount(entry.balance, entry.currency); })
            .withWidthShare(2)
            .withRole([](const ContactStatementEntry& entry, int role) -> QVariant {
                if (role == Qt::FontRole) {
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }
                return contactDetailsToneColour(signTone(entry.balance), role);
            }),
    };
}

QList<ColumnDescriptor<DebtWithContact>> debtColumns()
{
    using Column = ColumnDescriptor<DebtWithContact>;
    return {
        Column::date(contactDetailsText("التاريخ"), [](const DebtWithContact& row) { return row.debt.debtDate; }),
        Column::text(contactDetailsText("النوع"),
                     [](const DebtWithContact& row) {
                         return row.debt.debtType == QLatin1String("receivable") ? contactDetailsText("لك")
                                                                                 : contactDetailsText("عليك");
                     }),
        Column::text(contactDetailsText("المبلغ الأصلي"),
                     [](const DebtWithContact& row) {
                         return DebtEntry::amountWithCurrency(row.debt.originalAmount, row.debt.currency);
                     }),
        Column::text(contactDetailsText("المتبقي"),
                     [](const DebtWithContact& row) {
                         return DebtEntry::amountWithCurrency(row.debt.remainingAmount, row.debt.currency);
                     }),
        Column::text(contactDetailsText("الحالة"),
                     [](const DebtWithContact& row) { return DebtEntry::statusLabel(row.debt.status); })
            .withRole([](const DebtWithContact& row, int role) {
                return contactDetailsToneColour(DebtEntry::statusTone(row.debt.status), role);
            }),
    };
}

StatementTotals statementTotals(const QList<ContactStatementEntry>& rows)
{
    QStringList currencies;
    QHash<QString, std::array<double, 3>> sums; // debits, credits, last balance
    for (const ContactStatementEntry& entry : rows) {
        if (!sums.contains(entry.currency))
            currencies << entry.currency;
        std::array<double, 3>& sum = sums[entry.currency];
        sum[0] += entry.debit;
        sum[1] += entry.credit;
        sum[2] = entry.balance;
    }
    std::stable_partition(
        currencies.begin(), currencies.end(), [](const QString& code) { return code == QLatin1String("SDG"); });
    QStringList lines;
    for (const QString& currency : currencies) {
        const std::array<double, 3>& sum = sums.value(currency);
        // The figures read left to right, so a minus stays in front of its number.
        const QString figures = Formatters::fixed(sum[0], 2) + QStringLiteral("  |  ") + Formatters::fixed(sum[1], 2)
            + QStringLiteral("  |  ") + Formatters::fixed(sum[2], 2);
        lines << contactDetailsText("الإجمالي") + QStringLiteral(" (") + Formatters::currencyLabel(currency)
                + QStringLiteral("):  ") + QChar(0x2066) + figures + QChar(0x2069);
    }
    const double last = rows.isEmpty() ? 0.0 : rows.last().balance;
    const Tone tone = currencies.size() > 1 ? Tone::Normal
        : last > 0                          ? Tone::Success
        : last < 0                          ? Tone::Danger
                                            : Tone::Normal;
    return {lines.join(QLatin1Char('\n')), tone};
}

QString shareText(const Contact& contact)
{
    const auto labelled
        = [](const QString& label, const std::optional<QString>& value) { return value ? label + *value : QString(); };
    const QStringList lines {contact.name,
                             labelled(contactDetailsText("كود: "), contact.code),
                             labelled(contactDetailsText("هاتف: "), contact.phone),
                             labelled(contactDetailsText("جوال: "), contact.mobile),
                             labelled(contactDetailsText("بريد: "), contact.email),
                             labelled(contactDetailsText("عنوان: "), contact.address)};
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).trimmed();
}

QWidget* infoPanel(const ContactWithBalance& row, bool compact)
{
    const Contact& contact = row.contact;
    // Every currency on its own; a contact with nothing open shows an even balance in pounds.
    QList<CurrencyBalance> balances = row.byCurrency;
    if (balances.isEmpty())
        balances.append(CurrencyBalance {.currency = QStringLiteral("SDG")});
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(ThemeData::Spacing::medium);
    if (compact) {
        QList<QWidget*> balance {line(contactDetailsText("الرصيد"))};
        for (const CurrencyBalance& open : balances) {
            const double net = open.net();
            QLabel* figure = line(money(std::abs(net), open.currency), signTone(net), TextStyle::HeadlineLarge);
            figure->setObjectName(QStringLiteral("contactNetLabel"));
            // Unwrapped: a wrapped label starts a Latin text ("10.00 USD") at the left edge.
            figure->setWordWrap(false);
            balance.append(figure);
            if (net != 0)
                balance.append(
                    line(net > 0 ? contactDetailsText("له (مدين)") : contactDetailsText("عليه (دائن)"), signTone(net)));
        }
        column->addWidget(card(balance));
        QLabel* type
            = badge(ContactFilter::typeLabel(contact.contactType), ContactFilter::typeTone(contact.contactType));
        column->addWidget(type, 0, Qt::AlignCenter);
    } else {
        QList<QWidget*> balance;
        for (const CurrencyBalance& open : balances) {
            const double net = open.net();
            if (!balance.isEmpty())
                balance.append(divider());
            balance.append(line(contactDetailsText("له (مدين): ") + money(open.receivable, open.currency),
                                open.receivable > 0 ? std::optional(Tone::Success) : std::nullopt));
            balance.append(line(contactDetailsText("عليه (دائن): ") + money(open.payable, open.currency),
                                open.payable > 0 ? std::optional(Tone::Danger) : std::nullopt));
            QLabel* figure = line(contactDetailsText("الصافي: ") + money(std::abs(net), open.currency),
                                  signTone(net),
                                  TextStyle::TitleMedium);
            figure->setObjectName(QStringLiteral("contactNetLabel"));
            balance.append(figure);
            if (net != 0)
                balance.append(
                    line(net > 0 ? contactDetailsText("(له)") : contactDetailsText("(عليه)"), signTone(net)));
        }
        column->addWidget(card(balance));
    }
    const auto optionalMoney
        = [](double amount) { return amount > 0 ? std::optional<QString>(money(amount)) : std::nullopt; };
    const std::optional<QString> term = contact.paymentTermDays > 0
        ? std::optional<QString>(QString::number(contact.paymentTermDays) + contactDetailsText(" يوم"))
        : std::nullopt;
    const QList<QWidget*> sections {
        section(contactDetailsText("معلومات الاتصال"),
                {{contactDetailsText("الكود"), compact ? contact.code : std::nullopt},
                 {contactDetailsText("هاتف"), phoneText(contact.phone)},
                 {contactDetailsText("جوال"), phoneText(contact.mobile)},
                 {contactDetailsText("بريد"), contact.email}},
                true),
        section(contactDetailsText("العنوان"),
                {{contactDetailsText("عنوان"), contact.address},
                 {contactDetailsText("مدينة"), contact.city},
                 {contactDetailsText("دولة"), contact.country}},
                false),
        section(contactDetailsText("معلومات مالية"),
                {{contactDetailsText("الرقم الضريبي"), contact.taxNumber},
                 {contactDetailsText("حد الائتمان"), optionalMoney(contact.creditLimit)},
                 {contactDetailsText("مدة السداد"), term}},
                false),
        section(contactDetailsText("ملاحظات"), {{contactDetailsText("ملاحظات"), contact.notes}}, false),
    };
    for (QWidget* part : sections) {
        if (part)
            column->addWidget(part);
    }
    column->addStretch();
    return scrollingPage(content);
}

} // namespace ledrovo::ContactDetails
