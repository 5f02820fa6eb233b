#pragma once

// The dashboard's recent-entry card and its shortcuts: the mobile row of round quick actions, the desktop list
// of quick actions and the floating "new" button with its sheet of three choices. They take callbacks and
// never navigate by themselves.

#include "data/services/RecentTransactionData.h"
#include "gui/ui/Icons.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPushButton>

#include <functional>

namespace ledrovo
{

struct QuickAction
{
    QString objectName;
    IconName icon;
    QString label;
    QColor color; // invalid: the secondary text colour, and a regular label
    std::function<void()> action;
    QString shortcutText;
};

// The latest entries, each with its elapsed-day date and its amount, and a "view all" button.
class RecentTransactionsList : public QFrame
{
    Q_OBJECT

public:
    RecentTransactionsList(const QList<RecentTransactionData>& entries,
                           const QDateTime& now,
                           std::function<void()> viewAll,
                           QWidget* parent = nullptr);
};

namespace DashboardActions
{

// The amount of an entry row: "-" then the amount with the currency.
QString entryAmount(double amount);
// A horizontally scrolling row of round tiles (mobile).
QWidget* quickActionsRow(const QList<QuickAction>& actions);
// The titled card of one row per action (desktop).
QWidget* quickActionsCard(const QList<QuickAction>& actions);
// The floating "جديد" button; its sheet offers a sale invoice, a purchase invoice and a journal entry, closes,
// then runs the chosen callback, even when the button has gone meanwhile (the callbacks guard what they reach).
// Closing the sheet without a choice runs nothing.
QPushButton* quickAddButton(std::function<void()> saleInvoice,
                            std::function<void()> purchaseInvoice,
                            std::function<void()> journalEntry);

} // namespace DashboardActions

} // namespace ledrovo
