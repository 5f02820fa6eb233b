/*
 * Lays out the three figures and the kind chips on one page of a stack, with a blank page before
 * it for the time without figures. Totals come in through `showStats`, which leaves the page
 * choice to `InvoiceFigures::show`. A click on a chip marks it and emits `kindChosen`; the owner
 * can also mark a chip through `setKind`, which emits nothing, so the two directions don't loop.
 */
#include "presentation/screens/invoices/InvoiceStatsStrip.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/KitWidgets.h"
#include "presentation/screens/invoices/InvoiceFigures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// The `chip` property is set before the button is shown, where style sheet rules can select on it.
// A `Normal` tone gets no icon; of the other tones, `Success` gets the rising arrow and the rest
// the falling one.
QPushButton* kindChip(const QString& objectName, const QString& label, Tone tone)
{
    auto* chip = new QPushButton(label);
    chip->setObjectName(objectName);
    chip->setProperty("chip", true);
    chip->setCheckable(true);
    if (tone != Tone::Normal)
        chip->setIcon(Icons::icon(tone == Tone::Success ? IconName::TrendingUp : IconName::TrendingDown,
                                  IconStyle::Outlined,
                                  AppTheme::current().tone(tone).foreground));
    return chip;
}

} // namespace

InvoiceStatsStrip::InvoiceStatsStrip(QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("invoiceStatsStrip"));
    auto* empty = new QWidget;
    empty->setFixedHeight(60);
    auto* strip = new QWidget;
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::medium, ThemeData::Spacing::large, ThemeData::Spacing::medium);
    layout->setSpacing(ThemeData::Spacing::large);
    // The rows must stay in the order sales, purchases, outstanding, because the labels are filled
    // by position.
    const struct
    {
        const char* name;
        IconName icon;
        const char* label;
        Tone tone;
    } figures[] {
        {"totalSalesLabel", IconName::TrendingUp, QT_TR_NOOP("إجمالي المبيعات"), Tone::Success},
        {"totalPurchasesLabel", IconName::TrendingDown, QT_TR_NOOP("إجمالي المشتريات"), Tone::Danger},
        {"outstandingLabel", IconName::Warning, QT_TR_NOOP("غير مدفوع"), Tone::Warning},
    };
    for (const auto& figure : figures) {
        auto* caption = new QLabel(tr(figure.label));
        setTextStyle(caption, TextStyle::BodySmall);
        auto* value = new QLabel;
        value->setObjectName(QString::fromLatin1(figure.name));
        setTextStyle(value, TextStyle::TitleMedium);
        Tones::apply(value, figure.tone);
        _figures.append(value);
        // Layouts, not widgets, hold the icon beside the two lines: every widget costs the page's opening its styling.
        auto* lines = new QVBoxLayout;
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        lines->addWidget(caption);
        lines->addWidget(value);
        auto* row = new QHBoxLayout;
        // Uses the style's own horizontal spacing instead of a fixed number.
        row->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
        row->addWidget(iconLabel(figure.icon, 20, AppTheme::current().tone(figure.tone).foreground));
        row->addLayout(lines);
        QFrame* figureCard = card({});
        // The cast is unchecked, so `card({})` has to give a frame whose layout is a `QBoxLayout`.
        static_cast<QBoxLayout*>(figureCard->layout())->addLayout(row);
        layout->addWidget(figureCard);
    }
    layout->addStretch();
    // A row's number is cast to `InvoiceList::Kind`, so the rows must follow the order of that
    // enum. Clicking the second chip, for example, emits the kind whose value is 1.
    const struct
    {
        const char* name;
        const char* label;
        Tone tone;
    } kinds[] {
        {"allKindChipButton", QT_TR_NOOP("الكل"), Tone::Normal},
        {"salesKindChipButton", QT_TR_NOOP("مبيعات"), Tone::Success},
        {"purchasesKindChipButton", QT_TR_NOOP("مشتريات"), Tone::Danger},
    };
    for (int position = 0; position < 3; ++position) {
        QPushButton* chip
            = kindChip(QString::fromLatin1(kinds[position].name), tr(kinds[position].label), kinds[position].tone);
        connect(chip, &QPushButton::clicked, this, [this, position] {
            // A click toggles a checkable button, so clicking the chosen chip would uncheck it.
            // Marking the kind again restores it and unchecks the others, which belong to no
            // exclusive button group.
            setKind(static_cast<InvoiceList::Kind>(position));
            emit kindChosen(static_cast<InvoiceList::Kind>(position));
        });
        _kindChips.append(chip);
        layout->addWidget(chip);
    }
    // The empty band must be page 0 and the strip page 1, the numbers passed in `showStats`.
    addWidget(empty);
    addWidget(strip);
    setKind(InvoiceList::Kind::all);
    // Shown only on wide windows: it must not hold a narrowing window at its own width.
    setMinimumWidth(1);
}

void InvoiceStatsStrip::showStats(const AsyncValue<InvoiceListTotals>& stats)
{
    // Failed or loading, the empty band stands in.
    InvoiceFigures::show(this, {.waiting = 0, .failed = 0, .figures = 1}, _figures, stats);
}

void InvoiceStatsStrip::setKind(InvoiceList::Kind kind)
{
    const int position = static_cast<int>(kind);
    // `setChecked` doesn't emit `clicked`, so marking a chip from code never announces a choice.
    for (int index = 0; index < _kindChips.size(); ++index)
        _kindChips.at(index)->setChecked(index == position);
}

} // namespace ledrovo
