/*
 * Builds the widget tree that shows a contact's balances and details. build() turns the balances
 * into one card, in a short form for the narrow layout and a fuller one otherwise, and then adds
 * the detail sections. Values that are absent travel as nullopt to infoSection(), which drops
 * their rows and, where permitted, the whole section. Nothing stays connected to the data, so a
 * changed contact needs a new panel.
 */
#include "presentation/screens/contacts/ContactInfoPanel.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "platform/money/BookCurrency.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/contacts/ContactDetails.h"
#include "providers/contacts/ContactFilter.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo::ContactInfoPanel
{

namespace
{

// Translations are looked up under the context "ContactDetails", not under this namespace's name.
QString contactInfoPanelText(const char* text)
{
    return QCoreApplication::translate("ContactDetails", text);
}

// A phone number reads left to right on the page, however it was typed.
std::optional<QString> phoneText(const std::optional<QString>& phone)
{
    return phone ? std::optional<QString>(BidiText::leftToRight(*phone)) : std::nullopt;
}

// Without a tone the label keeps its ordinary colour. It has no parent until it is added to a
// layout or card.
QLabel* infoLine(const QString& text, std::optional<Tone> tone = std::nullopt, TextStyle style = TextStyle::Body)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    setTextStyle(label, style);
    if (tone)
        Tones::apply(label, *tone);
    return label;
}

// A titled group of "label: value" rows; none when no row has a value.
QWidget* infoSection(const QString& title, const QList<std::pair<QString, std::optional<QString>>>& rows, bool always)
{
    // The box is filled before it is known whether it will be used. With `always` set, the section
    // is returned with its title even if no row was added.
    auto* box = new QWidget;
    auto* layout = new QFormLayout(box);
    int shown = 0;
    for (const auto& [label, value] : rows) {
        // A missing value and an empty string are treated alike: neither gets a row.
        if (!value || value->isEmpty())
            continue;
        layout->addRow(label + QStringLiteral(":"), new QLabel(*value));
        ++shown;
    }
    if (!shown && !always) {
        // The box has no parent yet, so nothing else would free it. The caller gets null and has
        // to skip it.
        delete box;
        return nullptr;
    }
    auto* titled = new QWidget;
    auto* column = new QVBoxLayout(titled);
    column->addWidget(infoLine(title, std::nullopt, TextStyle::SectionHeader));
    column->addWidget(box);
    return titled;
}

} // namespace

// The result is returned without a parent being passed in, so the caller has to place it.
QWidget* build(const ContactWithBalance& row, bool compact)
{
    const Contact& contact = row.contact;
    // Every currency on its own; a contact with nothing open shows an even balance in pounds.
    QList<CurrencyBalance> balances = row.byCurrency;
    // Without this entry the loops below would not run and the card would show no figure at all.
    // Only the currency is set; the amounts keep their defaults.
    if (balances.isEmpty())
        balances.append(CurrencyBalance {.currency = QString(BookCurrency::defaultCode)});
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(ThemeData::Spacing::medium);
    if (compact) {
        QList<QWidget*> balance {infoLine(contactInfoPanelText("الرصيد"))};
        for (const CurrencyBalance& open : balances) {
            const double net = open.net();
            // The figure is shown without its sign, which the tone and the words below it carry
            // instead: a net of -200 appears as 200 with "عليه (دائن)" beneath. A net of 0 gets no
            // words.
            QLabel* figure = infoLine(Formatters::money(std::abs(net), open.currency, open.decimals),
                                      ContactDetails::signTone(net),
                                      TextStyle::HeadlineLarge);
            // The name is given once per currency, and in both layouts, so a search by name can
            // find several labels.
            figure->setObjectName(QStringLiteral("contactNetLabel"));
            // Unwrapped: a wrapped label starts a Latin text ("10.00 USD") at the left edge.
            figure->setWordWrap(false);
            balance.append(figure);
            if (net != 0)
                balance.append(
                    infoLine(net > 0 ? contactInfoPanelText("له (مدين)") : contactInfoPanelText("عليه (دائن)"),
                             ContactDetails::signTone(net)));
        }
        column->addWidget(card(balance));
        QLabel* type
            = badge(ContactFilter::typeLabel(contact.contactType), ContactFilter::typeTone(contact.contactType));
        column->addWidget(type, 0, Qt::AlignCenter);
    } else {
        QList<QWidget*> balance;
        for (const CurrencyBalance& open : balances) {
            const double net = open.net();
            // The list is empty only for the first currency, so dividers fall between currencies
            // and not above the first.
            if (!balance.isEmpty())
                balance.append(divider());
            // An amount of 0 is still listed, but without a colour; the same goes for the payable
            // line below.
            balance.append(infoLine(contactInfoPanelText("له (مدين): ")
                                        + Formatters::money(open.receivable, open.currency, open.decimals),
                                    open.receivable > 0 ? std::optional(Tone::Success) : std::nullopt));
            balance.append(infoLine(contactInfoPanelText("عليه (دائن): ")
                                        + Formatters::money(open.payable, open.currency, open.decimals),
                                    open.payable > 0 ? std::optional(Tone::Danger) : std::nullopt));
            // As in the narrow layout, the sign is dropped here and told by the tone and the word
            // that follows.
            QLabel* figure = infoLine(contactInfoPanelText("الصافي: ")
                                          + Formatters::money(std::abs(net), open.currency, open.decimals),
                                      ContactDetails::signTone(net),
                                      TextStyle::TitleMedium);
            figure->setObjectName(QStringLiteral("contactNetLabel"));
            balance.append(figure);
            if (net != 0)
                balance.append(infoLine(net > 0 ? contactInfoPanelText("(له)") : contactInfoPanelText("(عليه)"),
                                        ContactDetails::signTone(net)));
        }
        column->addWidget(card(balance));
    }
    // A limit of 0 or less becomes nullopt, so its row disappears. The limit is written in the
    // default currency, whatever currencies the balances are in.
    const auto optionalMoney = [](double amount) {
        return amount > 0 ? std::optional<QString>(Formatters::money(amount, QString(BookCurrency::defaultCode)))
                          : std::nullopt;
    };
    // A term of 30 gives "30 يوم" and 0 gives no row. The space belongs to the translated text, so
    // a translation has to keep it.
    const std::optional<QString> term = contact.paymentTermDays > 0
        ? std::optional<QString>(QString::number(contact.paymentTermDays) + contactInfoPanelText(" يوم"))
        : std::nullopt;
    // The code is listed only in the narrow layout, and the contact section alone passes true, so
    // it remains even when all its rows are empty.
    const QList<QWidget*> sections {
        infoSection(contactInfoPanelText("معلومات الاتصال"),
                    {{contactInfoPanelText("الكود"), compact ? contact.code : std::nullopt},
                     {contactInfoPanelText("هاتف"), phoneText(contact.phone)},
                     {contactInfoPanelText("جوال"), phoneText(contact.mobile)},
                     {contactInfoPanelText("بريد"), contact.email}},
                    true),
        infoSection(contactInfoPanelText("العنوان"),
                    {{contactInfoPanelText("عنوان"), contact.address},
                     {contactInfoPanelText("مدينة"), contact.city},
                     {contactInfoPanelText("دولة"), contact.country}},
                    false),
        infoSection(contactInfoPanelText("معلومات مالية"),
                    {{contactInfoPanelText("الرقم الضريبي"), contact.taxNumber},
                     {contactInfoPanelText("حد الائتمان"), optionalMoney(contact.creditLimit)},
                     {contactInfoPanelText("مدة السداد"), term}},
                    false),
        infoSection(contactInfoPanelText("ملاحظات"), {{contactInfoPanelText("ملاحظات"), contact.notes}}, false),
    };
    // Sections with nothing to show come back as null and are skipped.
    for (QWidget* part : sections) {
        if (part)
            column->addWidget(part);
    }
    // Keeps the sections together at the top when the panel is taller than its content.
    column->addStretch();
    return scrollingPage(content);
}

} // namespace ledrovo::ContactInfoPanel
