/*
 * Lays out invoices, daily summaries and debts reports as Arabic PDF pages, and names, saves and
 * shares the files. Each generate method first awaits the fonts, then moves the fonts and the data
 * into a lambda that a worker runs. There a render function builds a tree of layout elements from
 * the small helpers, pageDocument adds the footer and the page numbers, and PdfPage turns the
 * result into bytes. The invoice takes a longer way: it is laid out again with smaller or shorter
 * notes until it fits one page. Saving and sharing are separate steps on the finished bytes.
 */
#include "documents/PdfService.h"

#include "data/errors/ErrorMessages.h"
#include "data/services/CompanyProfile.h"
#include "documents/DocumentFiles.h"
#include "gui/desktop/Share.h"
#include "gui/pdf/PdfFonts.h"
#include "gui/pdf/PdfLayout.h"
#include "gui/pdf/PdfPage.h"
#include "gui/ui/ImageThumbnail.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"
#include "platform/services/Paths.h"
#include "platform/services/WorkerTask.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"
#include "platform/text/UserText.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <array>
#include <stdexcept>

namespace ledrovo
{

namespace
{

using namespace pdf;

const QColor brandBlue(0x15, 0x65, 0xC0);
const QColor mutedGrey(0x75, 0x75, 0x75);
const QColor ruleGrey(0xE0, 0xE0, 0xE0);
const QColor secondaryGrey(0x61, 0x61, 0x61);
// Also the first and largest of the notes' sizes, so it should stay above the 10 that follows it
// in notesPointSizes.
constexpr double defaultPointSize = 12.0;

// The document theme: the cached faces at a size, bold or not, in a colour.
class Theme
{
public:
    explicit Theme(PdfFontFaces faces)
        : _faces(std::move(faces))
    {
    }

    // Works on a copy of the cached face, so asking for one size does not change the font another
    // text gets. The point size must be above zero, as QFont requires.
    TextStyle style(double pointSize, bool isBold = false, const QColor& color = Qt::black) const
    {
        QFont font = isBold ? _faces.bold : _faces.regular;
        font.setPointSizeF(pointSize);
        return {font, color};
    }

private:
    PdfFontFaces _faces;
};

// Prints a fixed number of decimals without a currency. Invoices pass their own decimals; callers
// that pass none get Money's default.
QString amountText(double amount, int decimals = Money::defaultDecimals)
{
    return Formatters::fixed(amount, decimals);
}

QString pdfServiceDateText(const QDateTime& moment)
{
    return Formatters::dateTime(moment, QStringLiteral("yyyy/MM/dd"));
}

// Both numbers are inserted as plain digits, so the second arg cannot mistake a part of the first
// for a placeholder.
QString pageNumberText(int page, int pageCount)
{
    return QStringLiteral("صفحة %1 من %2").arg(page).arg(pageCount);
}

// Header cells are bold and one point larger than body cells. The text is centred and may wrap;
// callers put users' texts on one line first.
ElementPtr tableCell(const Theme& theme, const QString& content, bool isHeader = false)
{
    return box(text(content, theme.style(isHeader ? 12 : 11, isHeader), HorizontalAlignment::center),
               {.padding = uniform(8)});
}

// Stands once at the end of the content, not on every page; its upper padding separates the thanks
// from the rule above it.
ElementPtr footer(const Theme& theme)
{
    return box(
        column({text(QStringLiteral("شكراً لتعاملكم معنا"), theme.style(14, true, brandBlue)),
                verticalSpace(4),
                text(QStringLiteral("تم إنشاء هذه الفاتورة بواسطة تطبيق ليدروفي"), theme.style(10, false, mutedGrey))},
               CrossAlignment::center),
        {.padding = QMarginsF(0, 16, 0, 0), .topRuleColor = ruleGrey, .topRuleWidth = 1});
}

// The pages: the content flows down the pages, the footer closes the last one, and each page shows its number.
PdfDocument pageDocument(const Theme& theme, Elements content, const QString& title)
{
    // The members are named in the order PdfDocument declares them, which the language demands of
    // such an initialiser.
    return PdfDocument {
        .title = title,
        .flow = std::move(content),
        .footer = footer(theme),
        .pageNumber =
            [theme](int page, int pageCount) {
                // The theme is captured by copy, because this function is called while the pages
                // are rendered, after pageDocument has returned.
                return text(
                    pageNumberText(page, pageCount), theme.style(9, false, mutedGrey), HorizontalAlignment::center);
            },
    };
}

// The way of the two reports, which may take as many pages as they need. The invoice builds its
// document itself, since it has to count the pages before rendering.
QByteArray renderPages(const Theme& theme, Elements content, const QString& title)
{
    return PdfPage::render(pageDocument(theme, std::move(content), title));
}

// A debt or an invoice is settled by Money's rule at the decimals the documents print.
bool isSettledOnPaper(double total, double paid, int decimals = Money::defaultDecimals)
{
    // isOwed uses this with the remaining amount as the total and 0 as the amount paid.
    return Money::isSettled(total, paid, decimals);
}

// --- Invoice -----------------------------------------------------------------------------------------------

double remainingOf(const InvoicePdfData& invoice)
{
    return Money::remaining(invoice.total, invoice.paid, invoice.decimals);
}

// An absent value and an empty one are treated alike, so an emptied setting leaves no bare label
// on the page.
bool isGiven(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// A user's text on one line of the document, at most `maximum` characters; the line element cuts it again at the
// width it is given.
QString headerLine(const QString& typed, qsizetype maximum)
{
    // The order matters: line breaks become blanks first, then blanks at both ends go, and only
    // what is left counts towards the maximum. "  Ali\nStores " becomes "Ali Stores".
    return ErrorMessages::bounded(UserText::oneLine(typed).trimmed(), maximum);
}

// The logo as the company settings show it: read through the same checks, at most the stored size.
QImage readLogo(const std::optional<QString>& logoPath)
{
    // No logo is an ordinary case and is not logged.
    if (!isGiven(logoPath))
        return {};
    // Within this function the name hides the layout function box, so no element can be built
    // here.
    const QSize box(CompanyLogo::maximumPixels, CompanyLogo::maximumPixels);
    // A failure is logged and not thrown: the invoice is still produced, and the header leaves the
    // logo out when the image is null.
    const ImageThumbnail::Reading logo = ImageThumbnail::readChecked(*logoPath, box);
    if (logo.problem != ImageThumbnail::Problem::None)
        AppLogger::w(QStringLiteral("⚠️ Failed to load logo: ") + *logoPath
                     + (logo.problem == ImageThumbnail::Problem::TooLarge
                            ? QStringLiteral(" is too large to decode")
                            : QStringLiteral(" is not a readable image")));
    return logo.image;
}

// The most any header line keeps of a text, in characters, before it is cut to its width.
constexpr qsizetype headerCharacters = 200;
// The notes keep their own line breaks up to this many lines; what follows joins the last line.
constexpr qsizetype notesLines = 12;
// The notes' sizes, largest first: the largest with which the invoice stays on one page is taken.
constexpr std::array<double, 6> notesPointSizes {defaultPointSize, 10, 9, 8, 7, 6};

ElementPtr invoiceHeader(const Theme& theme, const InvoicePdfData& invoice, const QImage& logo)
{
    // The Arabic name comes first, then the other name, and the application's own name only when
    // the company has neither.
    const QString title = isGiven(invoice.companyNameAr) ? *invoice.companyNameAr
        : isGiven(invoice.companyName)                   ? *invoice.companyName
                                                         : QStringLiteral("ليدروفو");
    // Each line of the header is one line, whatever the settings hold: the header keeps its height.
    Elements companyLines {line(headerLine(title, headerCharacters), theme.style(22, true, QColor(0x0D, 0x47, 0xA1)))};
    // The second name is added only when both exist; with just one it is already the title and
    // would appear twice.
    if (isGiven(invoice.companyName) && isGiven(invoice.companyNameAr))
        companyLines.append(
            line(headerLine(*invoice.companyName, headerCharacters), theme.style(10, false, secondaryGrey)));
    // The label is added outside headerLine, so the maximum counts the characters of the number
    // alone. Facts that are not given take no line at all.
    if (isGiven(invoice.companyPhone))
        companyLines.append(line(QStringLiteral("هاتف: ") + headerLine(*invoice.companyPhone, headerCharacters),
                                 theme.style(10, false, secondaryGrey)));
    if (isGiven(invoice.companyAddress))
        companyLines.append(
            line(headerLine(*invoice.companyAddress, headerCharacters), theme.style(10, false, mutedGrey)));
    if (isGiven(invoice.taxNumber))
        companyLines.append(line(QStringLiteral("الرقم الضريبي: ") + headerLine(*invoice.taxNumber, headerCharacters),
                                 theme.style(9, false, mutedGrey)));

    Elements company;
    // The gap belongs to the logo; without a logo the company's lines start at the edge.
    if (!logo.isNull()) {
        company.append(image(logo, 70, 70));
        company.append(horizontalSpace(12));
    }
    company.append(column(companyLines, CrossAlignment::leading));

    const bool isPartlyPaid = !invoice.isPaid && invoice.paid > 0 && !isSettledOnPaper(invoice.total, invoice.paid);
    const QString status = invoice.isPaid ? QStringLiteral("مدفوعة")
        : isPartlyPaid                    ? QStringLiteral("مدفوعة جزئياً")
                                          : QStringLiteral("غير مدفوعة");
    // The fill repeats the tests of the status text in the same order, so a new status has to be
    // added in both places.
    const ElementPtr badge = box(text(status, theme.style(12, false, Qt::white)),
                                 {.padding = symmetric(12, 4),
                                  .fill = invoice.isPaid ? QColor(0x4C, 0xAF, 0x50)
                                      : isPartlyPaid     ? QColor(0xF5, 0x7C, 0x00)
                                                         : QColor(0xFF, 0x98, 0x00),
                                  .cornerRadius = 4});
    // The number is limited to 40 characters because this column is not the one that gives way in
    // the row below.
    const ElementPtr invoiceFacts = column(
        {text(QStringLiteral("فاتورة"), theme.style(28, true, brandBlue)),
         verticalSpace(4),
         line(QStringLiteral("رقم: ") + headerLine(invoice.invoiceNumber, 40), theme.style(defaultPointSize)),
         text(QStringLiteral("التاريخ: ") + pdfServiceDateText(invoice.invoiceDate), theme.style(defaultPointSize)),
         verticalSpace(8),
         badge},
        CrossAlignment::trailing);
    // The company's side is expanded and so gets the width that the invoice facts leave. Its long
    // lines are cut there and do not push the number and the badge off the page.
    return box(row({expanded(row(company)), invoiceFacts}, MainAlignment::spaceBetween),
               {.padding = uniform(16), .fill = QColor(0xE3, 0xF2, 0xFD), .cornerRadius = 8});
}

ElementPtr customerSection(const Theme& theme, const InvoicePdfData& invoice)
{
    // The name wraps in what the label and the telephone leave, so that neither is squeezed by a long name.
    Elements parts {
        text(invoice.isPurchase ? QStringLiteral("المورد:") : QStringLiteral("العميل:"),
             theme.style(defaultPointSize, true)),
        horizontalSpace(4),
        shrinkable(line(headerLine(invoice.customerName, headerCharacters), theme.style(defaultPointSize)))};
    if (isGiven(invoice.customerPhone)) {
        parts.append(horizontalSpace(8));
        parts.append(text(QStringLiteral("|"), theme.style(defaultPointSize)));
        parts.append(horizontalSpace(8));
        // The telephone does not shrink, so its 40 characters are what keeps a long entry from
        // taking the name's room.
        parts.append(
            text(QStringLiteral("هاتف: ") + headerLine(*invoice.customerPhone, 40), theme.style(defaultPointSize)));
    }
    return box(row(parts), {.padding = uniform(12), .borderColor = ruleGrey, .cornerRadius = 8});
}

// Amounts are printed with the invoice's own decimals, while quantities have a format of their
// own. The line total is the stored figure, not quantity times price.
ElementPtr itemsTable(const Theme& theme, const QList<InvoiceItemData>& items, int decimals)
{
    TableRows rows {.header = {{{tableCell(theme, QStringLiteral("#"), true),
                                 tableCell(theme, QStringLiteral("الصنف"), true),
                                 tableCell(theme, QStringLiteral("الكمية"), true),
                                 tableCell(theme, QStringLiteral("السعر"), true),
                                 tableCell(theme, QStringLiteral("المجموع"), true)},
                                QColor(0xBB, 0xDE, 0xFB)}}};
    // The first column counts from 1 in the order of the list and is not stored with the item. An
    // empty list leaves just the header row.
    for (qsizetype index = 0; index < items.size(); ++index) {
        const InvoiceItemData& item = items.at(index);
        // The empty option stands where the header row gives its fill colour.
        rows.body.append({{tableCell(theme, QString::number(index + 1)),
                           tableCell(theme, UserText::oneLine(item.description)),
                           tableCell(theme, Formatters::quantity(item.quantity)),
                           tableCell(theme, amountText(item.unitPrice, decimals)),
                           tableCell(theme, amountText(item.total, decimals))},
                          std::nullopt});
    }
    // One width for each column: the list must stay as long as the header and body rows, and the
    // description gets the largest share.
    return table({1, 4, 2, 2, 2}, rows);
}

// The label and the amount are pushed to opposite edges. A vertical padding of 0 sets a row close
// to the one above it, as the paid and remaining rows need.
ElementPtr totalRow(const TextStyle& labelStyle,
                    const QString& label,
                    const TextStyle& valueStyle,
                    const QString& value,
                    double verticalPadding = 4)
{
    return box(row({text(label, labelStyle), text(value, valueStyle)}, MainAlignment::spaceBetween),
               {.padding = symmetric(0, verticalPadding)});
}

ElementPtr totalsSection(const Theme& theme, const InvoicePdfData& invoice)
{
    // The amount keeps its sign in front beside the Arabic currency label.
    const auto value = [&invoice](double amount) {
        // Only the number is wrapped as left-to-right text. The currency label stays outside it
        // and follows the direction of the page.
        return BidiText::leftToRight(amountText(amount, invoice.decimals)) + QLatin1Char(' ')
            + Formatters::currencyLabel(invoice.currency);
    };
    // The subtotal is always shown, while discount and tax get a row only when they are above
    // zero.
    Elements rows {totalRow(
        theme.style(12), QStringLiteral("المجموع الفرعي"), theme.style(12, false, Qt::black), value(invoice.subtotal))};
    // The discount is held as a positive amount and negated for printing, so that it reads as a
    // deduction: 50 is shown as 50 with a minus in front.
    if (invoice.discount > 0)
        rows.append(totalRow(theme.style(12),
                             QStringLiteral("الخصم"),
                             theme.style(12, false, QColor(0xF4, 0x43, 0x36)),
                             value(-invoice.discount)));
    if (invoice.tax > 0)
        rows.append(totalRow(theme.style(12), QStringLiteral("الضريبة"), theme.style(12), value(invoice.tax)));
    // The rule separates the parts of the sum from their result; rows added below it read as
    // payments on the total.
    rows.append(divider(QColor(0xBD, 0xBD, 0xBD), 0.5));
    rows.append(totalRow(
        theme.style(14, true), QStringLiteral("الإجمالي"), theme.style(14, true, brandBlue), value(invoice.total)));
    // Set close under the total, so that a paid invoice still fits the page it fitted unpaid.
    if (invoice.paid > 0) {
        rows.append(totalRow(theme.style(11),
                             QStringLiteral("المدفوع"),
                             theme.style(11, false, QColor(0x2E, 0x7D, 0x32)),
                             value(invoice.paid),
                             0));
        // A total of 500 with 200 paid shows both the paid 200 and a remaining 300. When the
        // invoice counts as settled at its decimals, the remaining row is left out and no zero is
        // printed.
        if (!isSettledOnPaper(invoice.total, invoice.paid, invoice.decimals))
            rows.append(totalRow(theme.style(11, true),
                                 QStringLiteral("المتبقي"),
                                 theme.style(11, true, QColor(0xE6, 0x51, 0x00)),
                                 value(remainingOf(invoice)),
                                 0));
    }
    // The totals stand at the left edge of the right-to-left page.
    return align(box(column(rows, CrossAlignment::stretch), {.width = 200}), HorizontalAlignment::trailing);
}

// The notes with their own line breaks, at most notesLines lines: the rest joins the last line.
QString notesText(const QString& notes)
{
    // Windows line ends are reduced first, or each line would keep a carriage return that oneLine
    // turns into a blank at its end.
    QStringList lines = QString(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    // Cleaned line by line, because oneLine on the whole text would also take away the line breaks
    // that are to be kept.
    for (QString& each : lines)
        each = UserText::oneLine(each);
    if (lines.size() > notesLines) {
        const QStringList rest = lines.mid(notesLines - 1);
        lines = lines.first(notesLines - 1);
        lines.append(rest.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

ElementPtr notesSection(const Theme& theme, const QString& notes, double pointSize)
{
    // Both the heading and the space below it are tied to what follows, so the heading cannot end
    // a page with its notes on the next. Only the notes' text takes the variable size; the heading
    // keeps the default one.
    return box(column({keepWithNext(text(QStringLiteral("ملاحظات:"), theme.style(defaultPointSize, true))),
                       keepWithNext(verticalSpace(4)),
                       text(notes, theme.style(pointSize))},
                      CrossAlignment::stretch),
               {.padding = uniform(12),
                .fill = QColor(0xFF, 0xFD, 0xE7),
                .borderColor = QColor(0xFF, 0xF5, 0x9D),
                .cornerRadius = 8});
}

// Builds the whole document anew for one notes size and does no file access, so renderInvoice can
// call it repeatedly for its trials.
PdfDocument invoiceDocument(const Theme& theme, const InvoicePdfData& invoice, const QImage& logo, double notesSize)
{
    // The paid and remaining rows take room the sections' spacing gives back.
    const double gap = invoice.paid > 0 ? 14 : 20;
    Elements content {invoiceHeader(theme, invoice, logo),
                      verticalSpace(gap),
                      customerSection(theme, invoice),
                      verticalSpace(gap),
                      itemsTable(theme, invoice.items, invoice.decimals),
                      verticalSpace(gap),
                      totalsSection(theme, invoice)};
    // The line limit is applied here, so notes that renderInvoice has shortened pass through it as
    // well.
    if (isGiven(invoice.notes)) {
        content.append(verticalSpace(gap));
        content.append(notesSection(theme, notesText(*invoice.notes), notesSize));
    }
    // The document title allows a longer invoice number than the 40 characters printed in the
    // header.
    return pageDocument(
        theme, std::move(content), QStringLiteral("فاتورة ") + headerLine(invoice.invoiceNumber, headerCharacters));
}

// One page whatever the header and the notes hold (only its lines can take it past one): long notes are set
// smaller until the invoice fits, and past the smallest size they are cut with "…".
QByteArray renderInvoice(const Theme& theme, const InvoicePdfData& invoice)
{
    // Read once, before the trials below, which all use the same image.
    const QImage logo = readLogo(invoice.logoPath);
    PdfDocument document = invoiceDocument(theme, invoice, logo, notesPointSizes.front());
    // Without notes nothing can be made smaller, so the pages are not even counted. Most of the
    // work below is skipped as well when the first layout already fits.
    if (!isGiven(invoice.notes) || PdfPage::pageCount(document) == 1)
        return PdfPage::render(document);
    // Lines enough to fill more than a page take the notes with them, as they are.
    InvoicePdfData withoutNotes = invoice;
    // Only the copy loses its notes; the original is still needed for the trials that follow.
    withoutNotes.notes.reset();
    // If the invoice passes one page even without notes, shrinking them cannot help, and they are
    // printed at full size after the items.
    if (PdfPage::pageCount(invoiceDocument(theme, withoutNotes, logo, notesPointSizes.front())) > 1)
        return PdfPage::render(document);
    // The sizes run from large to small, so the first that fits is the most readable one.
    for (const double notesSize : notesPointSizes) {
        document = invoiceDocument(theme, invoice, logo, notesSize);
        if (PdfPage::pageCount(document) == 1)
            return PdfPage::render(document);
    }
    InvoicePdfData shortened = invoice;
    // Keeps three quarters of the length at each step: notes of 1000 characters are tried with
    // 750, 562, 421 and so on. Integer division takes 1 to 0, so the loop ends. If even the
    // shortest text does not fit, that last document is the one rendered.
    for (qsizetype kept = invoice.notes->size() * 3 / 4; kept > 0; kept = kept * 3 / 4) {
        // Always cut from the full notes, not from the previous attempt, so that the mark of an
        // earlier cut is not carried along.
        shortened.notes = ErrorMessages::bounded(*invoice.notes, kept);
        document = invoiceDocument(theme, shortened, logo, notesPointSizes.back());
        if (PdfPage::pageCount(document) == 1)
            break;
    }
    return PdfPage::render(document);
}

// --- Day sheet and debts report --------------------------------------------------------------------------

QColor lightTint(const QColor& accent)
{
    // HSL lets the lightness change while hue and saturation stay, so the tint is still
    // recognisable as the accent.
    const QColor hsl = accent.toHsl();
    // The green of the revenue card has a lightness of about 0.49 and is raised to about 0.69.
    // From about 0.71 upwards the limit of 1 applies and the tint becomes white.
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::min(1.0f, hsl.lightnessF() * 1.4f), 1.0f);
}

// The card's texts take the accent's hue, darkened until they read on the tint (the accent itself is too light).
ElementPtr summaryCard(
    const Theme& theme, const QString& title, double amount, const QColor& accent, int decimals = Money::ledgerDecimals)
{
    // The tint is computed first because the text colour is chosen against it; the border keeps
    // the plain accent.
    const QColor fill = lightTint(accent);
    const QColor ink = readableOn(accent, fill);
    return box(column({text(title, theme.style(12, false, ink), HorizontalAlignment::center),
                       verticalSpace(4),
                       text(amountText(amount, decimals), theme.style(16, true, ink), HorizontalAlignment::center),
                       text(QStringLiteral("ج.س"), theme.style(10, false, ink), HorizontalAlignment::center)},
                      CrossAlignment::center),
               {.padding = uniform(12), .fill = fill, .borderColor = accent, .cornerRadius = 8});
}

// The opening box of both reports, which differ in colours, texts and the size of the date. The
// invoice has a header of its own.
ElementPtr titleBlock(const Theme& theme,
                      const QColor& fill,
                      const QColor& brandColor,
                      const QString& brand,
                      const QString& title,
                      const QString& date,
                      double datePointSize)
{
    return box(column({text(brand, theme.style(24, true, brandColor)),
                       verticalSpace(8),
                       text(title, theme.style(20, true)),
                       text(date, theme.style(datePointSize))},
                      CrossAlignment::center),
               {.padding = uniform(16), .fill = fill, .cornerRadius = 8});
}

// Takes the place of a table that would have a header and no rows.
ElementPtr emptyNotice(const Theme& theme, const QString& notice)
{
    return box(text(notice, theme.style(defaultPointSize, false, mutedGrey), HorizontalAlignment::center),
               {.padding = uniform(24)});
}

QByteArray renderDailySummary(const Theme& theme, const DailySummaryPdfData& summary)
{
    // Computed here from the two totals, not from the list of transactions: revenue 300 and
    // expenses 450 give -150, shown as a loss of 150. A result of zero is shown as a profit.
    const double net = summary.revenue - summary.expenses;
    const bool isProfit = net >= 0;
    Elements content {
        titleBlock(theme,
                   QColor(0xE8, 0xF5, 0xE9),
                   QColor(0x1B, 0x5E, 0x20),
                   QStringLiteral("ليدروفو"),
                   QStringLiteral("الكشف اليومي"),
                   pdfServiceDateText(summary.day),
                   14),
        verticalSpace(24),
        row({expanded(summaryCard(theme, QStringLiteral("الإيرادات"), summary.revenue, QColor(0x4C, 0xAF, 0x50))),
             horizontalSpace(16),
             expanded(summaryCard(theme, QStringLiteral("المصروفات"), summary.expenses, QColor(0xF4, 0x43, 0x36))),
             horizontalSpace(16),
             expanded(isProfit ? summaryCard(theme, QStringLiteral("صافي الربح"), net, QColor(0x21, 0x96, 0xF3))
                               : summaryCard(
                                   theme, QStringLiteral("صافي الخسارة"), std::abs(net), QColor(0xFF, 0x98, 0x00)))}),
    };
    // The test is whether a value is present, not whether it is above zero: a present 0 still gets
    // its card. With neither value the whole row and its gap are left out.
    if (summary.debtsCollected || summary.debtsPaid) {
        Elements cards;
        if (summary.debtsCollected)
            cards.append(expanded(summaryCard(theme,
                                              QStringLiteral("ديون محصلة"),
                                              *summary.debtsCollected,
                                              QColor(0x00, 0x96, 0x88),
                                              summary.debtDecimals)));
        // The space goes between two cards only; a single card fills the width of the row.
        if (summary.debtsCollected && summary.debtsPaid)
            cards.append(horizontalSpace(16));
        if (summary.debtsPaid)
            cards.append(expanded(summaryCard(theme,
                                              QStringLiteral("ديون مسددة"),
                                              *summary.debtsPaid,
                                              QColor(0x9C, 0x27, 0xB0),
                                              summary.debtDecimals)));
        content.append(verticalSpace(16));
        content.append(row(cards));
    }
    content.append(verticalSpace(24));
    if (summary.transactions.isEmpty()) {
        content.append(emptyNotice(theme, QStringLiteral("لا توجد معاملات في هذا اليوم")));
    } else {
        // The heading stays on the page of the table it introduces. The space after it must be
        // tied too, or the page could break between the two.
        content.append(keepWithNext(
            text(QStringLiteral("المعاملات (%1)").arg(summary.transactions.size()), theme.style(16, true))));
        content.append(keepWithNext(verticalSpace(12)));
        TableRows rows {.header = {{{tableCell(theme, QStringLiteral("الوصف"), true),
                                     tableCell(theme, QStringLiteral("الحساب"), true),
                                     tableCell(theme, QStringLiteral("المبلغ"), true)},
                                    QColor(0xEE, 0xEE, 0xEE)}}};
        for (const TransactionPdfData& line : summary.transactions) {
            const QColor color = line.isIncome ? QColor(0x38, 0x8E, 0x3C) : QColor(0xD3, 0x2F, 0x2F);
            // The sign comes from isIncome alone, and the amount is printed as it is held, so
            // amounts are expected without a sign of their own: an expense of 50 is shown as 50
            // with a minus in front.
            const QString amount
                = (line.isIncome ? QStringLiteral("+") : QStringLiteral("-")) + amountText(line.amount);
            // A transaction without an account shows "-". The amount does not use tableCell
            // because it is bold and coloured; its padding of 8 matches that of the other cells.
            rows.body.append({{tableCell(theme, UserText::oneLine(line.description)),
                               tableCell(theme, UserText::oneLine(line.accountName.value_or(QStringLiteral("-")))),
                               box(text(amount, theme.style(11, true, color), HorizontalAlignment::center),
                                   {.padding = uniform(8)})},
                              std::nullopt});
        }
        content.append(table({4, 2, 2}, rows));
    }
    return renderPages(theme, content, QStringLiteral("الكشف اليومي ") + pdfServiceDateText(summary.day));
}

// The status can overrule the amount: a cancelled debt with 50 remaining is not owed. A debt with
// nothing left to pay is not owed either, whatever its status says.
bool isOwed(const DebtPdfData& debt)
{
    return !isSettledOnPaper(debt.remainingAmount, 0.0) && debt.status != QLatin1String("paid")
        && debt.status != QLatin1String("cancelled");
}

// What is still owed first, largest remaining amount at the top; settled debts after them, in the order given.
QList<DebtPdfData> owedFirst(QList<DebtPdfData> debts)
{
    // Remaining amounts of 0, 50 and 200 come out as 200, 50 and 0. Two settled debts compare as
    // equal, and the stable sort then keeps their given order; a plain sort could mix them.
    // Amounts are compared as bare numbers, whatever their currency.
    std::stable_sort(debts.begin(), debts.end(), [](const DebtPdfData& first, const DebtPdfData& second) {
        if (isOwed(first) != isOwed(second))
            return isOwed(first);
        return isOwed(first) && first.remainingAmount > second.remainingAmount;
    });
    return debts;
}

// A debt's amount: a plain number in pounds, another currency with its label.
QString debtAmountText(double amount, const QString& currency)
{
    // An empty currency means the default one and gets no label.
    return currency.isEmpty() || currency == BookCurrency::defaultCode
        ? amountText(amount)
        : amountText(amount) + QLatin1Char(' ') + Formatters::currencyLabel(currency);
}

// The total of one currency as given, or one line per currency (pounds first): never a sum across currencies.
ElementPtr debtTotals(const Theme& theme, const QList<DebtPdfData>& debts, double total, const QColor& colour)
{
    QMap<QString, double> byCurrency;
    for (const DebtPdfData& debt : debts) {
        // Debts without a currency are added to the default one, so they do not form a group of
        // their own. A currency met for the first time starts at 0.
        double& sum = byCurrency[debt.currency.isEmpty() ? QString(BookCurrency::defaultCode) : debt.currency];
        sum = Money::plus(sum, debt.remainingAmount, Money::largestDecimals);
    }
    // With one currency, or no debts at all, the caller's total is printed and the sum made here
    // serves only to name the currency.
    if (byCurrency.size() <= 1) {
        const QString currency = byCurrency.isEmpty() ? QString(BookCurrency::defaultCode) : byCurrency.firstKey();
        return text(amountText(total) + QLatin1Char(' ') + Formatters::currencyLabel(currency),
                    theme.style(18, true, colour));
    }
    Elements lines;
    // take() removes the default currency from the map as it prints it, so the loop below does not
    // print it a second time. Debts of 100 and 20 pounds and 50 dollars give a line of 120 and
    // then one of 50, and the caller's total is not used.
    if (byCurrency.contains(QString(BookCurrency::defaultCode)))
        lines.append(text(amountText(byCurrency.take(QString(BookCurrency::defaultCode))) + QStringLiteral(" ج.س"),
                          theme.style(18, true, colour)));
    // The remaining currencies follow in the order of their codes, because QMap is sorted by key.
    for (auto sum = byCurrency.cbegin(); sum != byCurrency.cend(); ++sum)
        lines.append(text(amountText(sum.value()) + QLatin1Char(' ') + Formatters::currencyLabel(sum.key()),
                          theme.style(18, true, colour)));
    return column(lines, CrossAlignment::trailing);
}

QByteArray renderDebtsReport(
    const Theme& theme, const QList<DebtPdfData>& debts, bool isReceivable, double total, const QDateTime& generatedAt)
{
    // The direction of the debts changes only the wording and the colours, green for what others
    // owe and red for what is owed to others; the layout is the same.
    const QString title
        = isReceivable ? QStringLiteral("تقرير الديون المستحقة لك") : QStringLiteral("تقرير الديون المستحقة عليك");
    const QColor totalColor = isReceivable ? QColor(0x38, 0x8E, 0x3C) : QColor(0xD3, 0x2F, 0x2F);
    Elements content {
        titleBlock(theme,
                   isReceivable ? QColor(0xE8, 0xF5, 0xE9) : QColor(0xFF, 0xEB, 0xEE),
                   isReceivable ? QColor(0x1B, 0x5E, 0x20) : QColor(0xB7, 0x1C, 0x1C),
                   QStringLiteral("ليدروفي"),
                   title,
                   pdfServiceDateText(generatedAt),
                   12),
        verticalSpace(16),
        box(row({text(QStringLiteral("إجمالي الديون:"), theme.style(16, true)),
                 debtTotals(theme, debts, total, totalColor)},
                MainAlignment::spaceBetween),
            {.padding = uniform(16), .fill = QColor(0xF5, 0xF5, 0xF5), .cornerRadius = 8}),
        verticalSpace(16),
        keepWithNext(text(QStringLiteral("قائمة الديون (%1)").arg(debts.size()), theme.style(14, true))),
        keepWithNext(verticalSpace(8)),
    };
    // Tests the whole list: settled debts are listed as well and are part of the count in the
    // heading above.
    if (debts.isEmpty()) {
        content.append(emptyNotice(theme, QStringLiteral("لا توجد ديون")));
    } else {
        TableRows rows {.header = {{{tableCell(theme, QStringLiteral("جهة الاتصال"), true),
                                     tableCell(theme, QStringLiteral("المبلغ الأصلي"), true),
                                     tableCell(theme, QStringLiteral("المتبقي"), true),
                                     tableCell(theme, QStringLiteral("تاريخ الاستحقاق"), true),
                                     tableCell(theme, QStringLiteral("الحالة"), true)},
                                    isReceivable ? QColor(0xC8, 0xE6, 0xC9) : QColor(0xFF, 0xCD, 0xD2)}}};
        // Only the table uses the sorted copy; the totals above do not depend on the order.
        for (const DebtPdfData& debt : owedFirst(debts))
            rows.body.append({{tableCell(theme, UserText::oneLine(debt.contactName)),
                               tableCell(theme, debtAmountText(debt.originalAmount, debt.currency)),
                               tableCell(theme, debtAmountText(debt.remainingAmount, debt.currency)),
                               tableCell(theme, debt.dueDate ? pdfServiceDateText(*debt.dueDate) : QStringLiteral("-")),
                               tableCell(theme, PdfService::statusLabel(debt.status))},
                              std::nullopt});
        content.append(table({3, 2, 2, 2, 1}, rows));
    }
    return renderPages(theme, content, title);
}

} // namespace

// The invoice is taken by value because the coroutine is suspended twice, for the fonts and for
// the worker, and a reference might not last that long.
QCoro::Task<QByteArray> PdfService::generateInvoicePdf(InvoicePdfData invoice)
{
    const PdfFontFaces faces = co_await PdfFonts::load();
    // Theme and invoice are held by the lambda itself, so the rendering does not depend on the
    // caller's data. The logo file is read inside it too, in the worker.
    auto rendering = [theme = Theme(faces), invoice = std::move(invoice)] { return renderInvoice(theme, invoice); };
    const QByteArray bytes = co_await runInWorker(std::move(rendering));
    co_return bytes;
}

QCoro::Task<QByteArray> PdfService::generateDailySummaryPdf(DailySummaryPdfData summary)
{
    // The fonts are awaited before the worker starts, so the rendering gets finished faces and
    // does not wait for them.
    const PdfFontFaces faces = co_await PdfFonts::load();
    auto rendering
        = [theme = Theme(faces), summary = std::move(summary)] { return renderDailySummary(theme, summary); };
    const QByteArray bytes = co_await runInWorker(std::move(rendering));
    co_return bytes;
}

// Only the exact text "receivable" selects the report of debts owed to the user; any other type
// gives the report of debts the user owes. debtsReportFileName follows the same rule.
QCoro::Task<QByteArray> PdfService::generateDebtsReportPdf(QList<DebtPdfData> debts, QString debtType, double total)
{
    const PdfFontFaces faces = co_await PdfFonts::load();
    // The captures are evaluated here, before the worker starts, so the report's date is the
    // moment of the request and not that of the rendering.
    auto rendering
        = [theme = Theme(faces),
           debts = std::move(debts),
           isReceivable = debtType == QLatin1String("receivable"),
           total,
           generatedAt = Clock::now()] { return renderDebtsReport(theme, debts, isReceivable, total, generatedAt); };
    const QByteArray bytes = co_await runInWorker(std::move(rendering));
    co_return bytes;
}

// The file name is expected with its extension, which is not added here. writeFile replaces the
// characters a file system refuses, so the path answered may differ from the name given.
QCoro::Task<QString> PdfService::savePdf(QByteArray bytes, QString fileName)
{
    const QString directory = Paths::documents();
    const QString path = co_await DocumentFiles::writeFile(directory, std::move(fileName), std::move(bytes));
    co_return path;
}

QCoro::Task<QString> PdfService::sharePdf(QByteArray bytes, QString fileName)
{
    // Shared files go to a folder of their own, apart from the documents folder that savePdf
    // writes to.
    const QString directory = Paths::shared();
    // Copied before the name is moved away; the subject shows the name as given, without the
    // replacements made for the file.
    const QString subject = fileName;
    const QString path = co_await DocumentFiles::writeFile(directory, std::move(fileName), std::move(bytes));
    const QStringList files {path};
    const QString text;
    // The file exists before the share service is asked for, so it stays on disk when share()
    // throws. The path is answered only after shareFiles has finished.
    co_await DocumentFiles::share().shareFiles(files, text, subject);
    co_return path;
}

QString PdfService::invoiceFileName(const QString& invoiceNumber)
{
    // Invoice numbers may hold separators: "INV/2026:01" ends in "INV_2026_01.pdf" and does not
    // point into another folder.
    return DocumentFiles::safeFileName(QStringLiteral("فاتورة_") + invoiceNumber + QStringLiteral(".pdf"));
}

QString PdfService::dailySummaryFileName(const QDate& day)
{
    // Year, month and day in this order let the files sort by date in a folder: 2026-12-14 comes
    // before 2027-01-02.
    return DocumentFiles::safeFileName(QStringLiteral("كشف_يومي_") + Formatters::date(day, QStringLiteral("yyyy-MM-dd"))
                                       + QStringLiteral(".pdf"));
}

QString PdfService::debtsReportFileName(const QString& debtType)
{
    // The names are fixed and carry no date, so a new report of the same kind replaces the earlier
    // file in the same folder.
    return debtType == QLatin1String("receivable") ? QStringLiteral("تقرير_الديون_المستحقة_لك.pdf")
                                                   : QStringLiteral("تقرير_الديون_المستحقة_عليك.pdf");
}

QString PdfService::statusLabel(const QString& status)
{
    // These are the stored codes, compared exactly, including upper and lower case. isOwed tests
    // two of them, so a renamed code has to be changed there too.
    if (status == QLatin1String("open"))
        return QStringLiteral("مفتوح");
    if (status == QLatin1String("partial"))
        return QStringLiteral("جزئي");
    if (status == QLatin1String("paid"))
        return QStringLiteral("مسدد");
    if (status == QLatin1String("cancelled"))
        return QStringLiteral("ملغي");
    // An unknown status is shown as it is stored, so the table's cell does not stay empty.
    return status;
}

} // namespace ledrovo
