#include "presentation/screens/invoices/InvoiceStatsStrip.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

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
        auto* text = new QWidget;
        auto* textLayout = new QVBoxLayout(text);
        textLayout->setContentsMargins(0, 0, 0, 0);
        textLayout->setSpacing(0);
        textLayout->addWidget(caption);
        textLayout->addWidget(value);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(iconLabel(figure.icon, 20, AppTheme::current().tone(figure.tone).foreground));
        rowLayout->addWidget(text);
        layout->addWidget(card({row}));
    }
    layout->addStretch();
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
            setKind(static_cast<InvoiceList::Kind>(position));
            emit kindChosen(static_cast<InvoiceList::Kind>(position));
        });
        _kindChips.append(chip);
        layout->addWidget(chip);
    }
    addWidget(empty);
    addWidget(strip);
    setKind(InvoiceList::Kind::all);
    // Shown only on wide windows: it must not hold a narrowing window at its own width.
    setMinimumWidth(1);
}

void InvoiceStatsStrip::showStats(const AsyncValue<InvoiceListTotals>& stats)
{
    if (stats.isLoading() && currentIndex() == 1)
        return;
    const InvoiceListTotals* figures = stats.valueOrNull();
    setCurrentIndex(figures ? 1 : 0);
    if (!figures)
        return;
    const InvoiceList::ShownTotals shown = InvoiceList::shownTotals(*figures);
    const QStringList texts {shown.sales, shown.purchases, shown.outstanding};
    for (int index = 0; index < 3; ++index)
        _figures.at(index)->setText(texts.at(index));
}

void InvoiceStatsStrip::setKind(InvoiceList::Kind kind)
{
    const int position = static_cast<int>(kind);
    for (int index = 0; index < _kindChips.size(); ++index)
        _kindChips.at(index)->setChecked(index == position);
}

} // namespace ledrovo
