/*
 * Builds the card of recent entries and three forms of shortcuts, all of which report through
 * callbacks. The quick actions are turned into tiles or lines that keep their own copy of the
 * callback. The add button starts a coroutine on each click: it fills a bottom sheet with options,
 * waits for the index the sheet is closed with, and runs the callback at that index. The option
 * list and the callback list must therefore stay in the same order.
 */
#include "presentation/widgets/dashboard/DashboardActions.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/WrappingRow.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/BidiText.h"
#include "presentation/widgets/dashboard/DashboardTexts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QString translate(const char* text)
{
    return QCoreApplication::translate("DashboardActions", text);
}

QWidget* entryRow(const RecentTransactionData& entry, const QDateTime& now)
{
    // The danger colour goes with the minus sign and the danger tone of the amount below: a row
    // looks the same whichever entry it shows.
    const QColor color = AppTheme::current().danger.foreground;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("recentEntryRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::small);
    layout->addWidget(iconLabel(IconName::Edit, 20, color));
    auto* texts = new QVBoxLayout;
    QLabel* title = textLabel(BidiText::isolate(entry.description), TextStyle::Body);
    title->setObjectName(QStringLiteral("entryTitleLabel"));
    // One line, cut at the far end when too long.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    QLabel* date = textLabel(DashboardTexts::entryDate(entry.date, now), TextStyle::BodySmall);
    date->setObjectName(QStringLiteral("entryDateLabel"));
    texts->addWidget(date);
    // The stretch gives the texts the width that icon and amount leave over. As the title ignores
    // its own width hint, a long description gives way and the amount keeps its place.
    layout->addLayout(texts, 1);
    QLabel* amount = textLabel(DashboardActions::entryAmount(entry.amount), TextStyle::TitleMedium);
    amount->setObjectName(QStringLiteral("entryAmountLabel"));
    Tones::apply(amount, Tone::Danger);
    layout->addWidget(amount);
    return row;
}

// A round shortcut of the mobile row: the icon over its label.
QToolButton* quickActionTile(const QuickAction& action)
{
    auto* tile = new QToolButton;
    tile->setObjectName(action.objectName);
    tile->setIcon(Icons::icon(action.icon, IconStyle::Outlined, action.color));
    tile->setIconSize(QSize(24, 24));
    tile->setText(action.label);
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setMinimumSize(84, 72);
    tile->setProperty("variant", QStringLiteral("tonal"));
    // The connection holds a copy of the callback, so the list of actions need not outlive this
    // call. The callback must be set, because calling an empty std::function throws.
    QObject::connect(tile, &QToolButton::clicked, tile, [run = action.action] { run(); });
    return tile;
}

// One row of the desktop card: icon, label and the shortcut text, which is shown only, never bound.
QWidget* quickActionLine(const QuickAction& action)
{
    auto* line = new ListTile(action.icon, action.label);
    line->setObjectName(action.objectName);
    line->setIcon(action.icon);
    // Without a shortcut text the line gets no trailing badge, rather than an empty one.
    if (!action.shortcutText.isEmpty()) {
        QLabel* shortcut = badge(action.shortcutText);
        line->setTrailing(shortcut);
    }
    QObject::connect(line, &ListTile::clicked, line, [run = action.action] { run(); });
    return line;
}

// Both parameters are taken by value on purpose: they live in the coroutine's frame, so they are
// still there after the wait, when the button and its click handler may be gone. References would
// dangle.
QCoro::Task<> offerNewItem(QPointer<QPushButton> anchor, QList<std::function<void()>> actions)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(textLabel(translate("إضافة جديد"), TextStyle::TitleMedium));
    struct Option
    {
        const char* objectName;
        IconName icon;
        QString title;
        QString subtitle;
        Tone tone;
    };
    // The position in this list is the answer of the sheet: 0 is the sale invoice, 1 the purchase
    // invoice, 2 the journal entry. quickAddButton() lists its callbacks in this order, so a new
    // option needs a callback at the same place there.
    const QList<Option> options {
        {"saleInvoiceTile",
         IconName::ReceiptLong,
         translate("فاتورة بيع"),
         translate("إنشاء فاتورة لعميل"),
         Tone::Success},
        {"purchaseInvoiceTile",
         IconName::Inventory,
         translate("فاتورة شراء"),
         translate("تسجيل فاتورة من مورد"),
         Tone::Normal},
        {"journalEntryTile", IconName::Edit, translate("قيد يومية"), translate("قيد محاسبي يدوي"), Tone::Warning},
    };
    for (int index = 0; index < options.size(); ++index) {
        const Option& option = options[index];
        auto* tile = new ListTile(option.icon, option.title, option.subtitle);
        tile->setObjectName(QString::fromLatin1(option.objectName));
        tile->setTrailing(ListTile::chevron());
        // The tile looks its sheet up at the click, since the sheet is shown only after the tiles
        // are built. The index is captured by value because the loop variable is gone by then.
        QObject::connect(tile, &ListTile::clicked, tile, [tile, index] {
            if (BottomSheet* sheet = BottomSheet::of(tile))
                sheet->close(index);
        });
        column->addWidget(tile);
    }
    if (!anchor)
        co_return;
    QWidget* anchorWidget = anchor.data();
    // The button may be gone by now (its page was laid out again); the callbacks guard what they reach.
    const QVariant chosen = co_await BottomSheet::show(anchorWidget, content);
    // An invalid answer means that nothing was chosen. Without this test toInt() would turn it
    // into 0, and dismissing the sheet would start a sale invoice.
    if (!chosen.isValid())
        co_return;
    const int index = chosen.toInt();
    // Guards the list access should the options ever outnumber the callbacks.
    if (index >= 0 && index < actions.size())
        actions[index]();
}

} // namespace

RecentTransactionsList::RecentTransactionsList(const QList<RecentTransactionData>& entries,
                                               const QDateTime& now,
                                               std::function<void()> viewAll,
                                               QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("recentTransactionsList"));
    setProperty("card", true);
    auto* column = new QVBoxLayout(this);
    // The column has no side margins; header, dividers and entry rows each bring their own.
    column->setContentsMargins(0, ThemeData::Spacing::small, 0, ThemeData::Spacing::small);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::small, 0);
    header->addWidget(textLabel(tr("آخر المعاملات"), TextStyle::TitleMedium));
    header->addStretch();
    auto* viewAllButton = new QPushButton(tr("عرض الكل"));
    viewAllButton->setObjectName(QStringLiteral("viewAllButton"));
    viewAllButton->setProperty("variant", QStringLiteral("text"));
    connect(viewAllButton, &QPushButton::clicked, this, [viewAll = std::move(viewAll)] { viewAll(); });
    header->addWidget(viewAllButton);
    column->addLayout(header);
    // The header is already in place here, so an empty list still shows its title and the button.
    if (entries.isEmpty()) {
        column->addWidget(
            iconLabel(IconName::ReceiptLong, 48, AppTheme::current().onSurfaceVariant), 0, Qt::AlignHCenter);
        auto* empty = new QLabel(tr("لا توجد معاملات"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
        return;
    }
    for (int index = 0; index < entries.size(); ++index) {
        // Dividers stand between rows only: three entries get two, and a single entry gets none.
        // Their side margins match those of the entry rows.
        if (index > 0) {
            auto* inset = new QHBoxLayout;
            inset->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, 0);
            inset->addWidget(divider());
            column->addLayout(inset);
        }
        column->addWidget(entryRow(entries[index], now));
    }
}

namespace DashboardActions
{

QString entryAmount(double amount)
{
    // The minus is plain text put before the formatted figure, and the sign of the amount is not
    // looked at, so the amount is meant as a magnitude.
    return QStringLiteral("-") + DashboardTexts::money(amount);
}

QWidget* quickActionsRow(const QList<QuickAction>& actions)
{
    // The tiles wrap onto a second line on a narrow window: none is cut at the edge.
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("quickActionsStrip"));
    auto* row = new WrappingRow(strip, ThemeData::Spacing::medium);
    for (const QuickAction& action : actions)
        row->addWidget(quickActionTile(action));
    return strip;
}

QWidget* quickActionsCard(const QList<QuickAction>& actions)
{
    QList<QWidget*> content;
    auto* title = textLabel(translate("إجراءات سريعة"), TextStyle::TitleMedium);
    title->setContentsMargins(ThemeData::Spacing::medium, ThemeData::Spacing::small, ThemeData::Spacing::medium, 0);
    content.append(title);
    for (const QuickAction& action : actions)
        content.append(quickActionLine(action));
    QFrame* frame = card(content);
    frame->setObjectName(QStringLiteral("quickActionsCard"));
    return frame;
}

QPushButton* quickAddButton(std::function<void()> saleInvoice,
                            std::function<void()> purchaseInvoice,
                            std::function<void()> journalEntry)
{
    auto* button = new QPushButton(Icons::icon(IconName::Add), translate("جديد"));
    button->setObjectName(QStringLiteral("quickAddButton"));
    // The lambda below keeps this list, and each click hands a copy of it to the coroutine, so the
    // chosen callback can run even after the button is deleted.
    const QList<std::function<void()>> actions {
        std::move(saleInvoice), std::move(purchaseInvoice), std::move(journalEntry)};
    // The button is wrapped in a QPointer here, while it surely exists; the coroutine tests the
    // pointer before using it as the sheet's anchor.
    QObject::connect(button, &QPushButton::clicked, button, [button, actions] {
        startDetached(offerNewItem(QPointer<QPushButton>(button), actions), QStringLiteral("Offering a new item"));
    });
    return button;
}

} // namespace DashboardActions

} // namespace ledrovo
