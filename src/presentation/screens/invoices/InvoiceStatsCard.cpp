/*
 * Builds a stack of three pages, spinner, error line and figures, and switches between them as the
 * totals change state. The constructor fixes both the page order and the label order, and
 * `showStats` relies on them by number.
 */
#include "presentation/screens/invoices/InvoiceStatsCard.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/KitWidgets.h"
#include "providers/invoices/InvoiceList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

InvoiceStatsCard::InvoiceStatsCard(QWidget* parent)
    : QWidget(parent)
    , _pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("invoiceStatsHolder"));
    _pages->setObjectName(QStringLiteral("invoiceStatsCard"));
    auto* waiting = new QWidget;
    (new QVBoxLayout(waiting))->addWidget(new CircularProgressIndicator, 0, Qt::AlignCenter);
    auto* failed = new QLabel(tr("خطأ في تحميل الإحصائيات"));
    failed->setObjectName(QStringLiteral("statsErrorLabel"));
    failed->setAlignment(Qt::AlignCenter);
    auto* items = new QWidget;
    auto* itemsLayout = new QHBoxLayout(items);
    // `QT_TR_NOOP` only marks the captions for translation; `tr()` translates them when the labels
    // are made. The rows must stay in the order sales, purchases, outstanding, because `showStats`
    // fills the values by position.
    const struct
    {
        const char* name;
        const char* label;
        Tone tone;
    } figures[] {
        {"salesStatLabel", QT_TR_NOOP("المبيعات"), Tone::Success},
        {"purchasesStatLabel", QT_TR_NOOP("المشتريات"), Tone::Danger},
        {"outstandingStatLabel", QT_TR_NOOP("غير مدفوع"), Tone::Warning},
    };
    for (int index = 0; index < 3; ++index) {
        // A divider goes before each item but the first, so three items get two lines.
        if (index > 0) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Plain);
            line->setForegroundRole(QPalette::Mid);
            line->setFixedSize(1, 40);
            itemsLayout->addWidget(line);
        }
        auto* item = new QWidget;
        auto* itemLayout = new QVBoxLayout(item);
        itemLayout->setSpacing(ThemeData::Spacing::extraSmall);
        auto* caption = new QLabel(tr(figures[index].label));
        caption->setAlignment(Qt::AlignCenter);
        setTextStyle(caption, TextStyle::BodySmall);
        auto* value = new QLabel;
        value->setObjectName(QString::fromLatin1(figures[index].name));
        value->setAlignment(Qt::AlignCenter);
        setTextStyle(value, TextStyle::TitleMedium);
        Tones::apply(value, figures[index].tone);
        _figures.append(value);
        itemLayout->addWidget(caption);
        itemLayout->addWidget(value);
        // Equal stretch shares the width evenly among the items, while the dividers keep their
        // fixed 1 pixel.
        itemsLayout->addWidget(item, 1);
    }
    // The order of these calls gives the page numbers used in `showStats`: 0 waiting, 1 failed, 2
    // figures.
    _pages->addWidget(waiting);
    _pages->addWidget(failed);
    _pages->addWidget(card({items}));
    auto* layout = new QVBoxLayout(this);
    setUniformMargins(layout, ThemeData::Spacing::large);
    layout->addWidget(_pages);
}

void InvoiceStatsCard::showStats(const AsyncValue<InvoiceListTotals>& stats)
{
    // On page 2 a new read keeps the old figures; from page 0 or 1 it goes on and picks a page
    // again.
    if (stats.isLoading() && _pages->currentIndex() == 2)
        return;
    const InvoiceListTotals* figures = stats.valueOrNull();
    // A value wins over an error: the error page appears only when there are no figures to show.
    _pages->setCurrentIndex(figures ? 2 : stats.hasError() ? 1 : 0);
    if (!figures)
        return;
    const InvoiceList::ShownTotals shown = InvoiceList::shownTotals(*figures);
    const QStringList texts {shown.sales, shown.purchases, shown.outstanding};
    for (int index = 0; index < 3; ++index)
        _figures.at(index)->setText(texts.at(index));
}

} // namespace ledrovo
