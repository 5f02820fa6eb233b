/*
 * Turns an account's asynchronous balance into text, font, alignment and colour. cellData is the
 * entry point for item views and picks the matching helper by role, so that balance cells look
 * alike wherever it is used.
 */
#include "presentation/screens/accounts/AccountBalanceText.h"

#include "gui/theme/AppTheme.h"
#include "platform/text/Formatters.h"

#include <QFont>
#include <QGuiApplication>

namespace ledrovo::AccountBalanceText
{

namespace
{

QFont balanceFont()
{
    QFont font = monospaceFont();
    font.setBold(true);
    return font;
}

} // namespace

QFont monospaceFont()
{
    // The application's size with a fixed-width face, so that codes and amounts line up in their columns.
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("monospace")});
    // The hint lets Qt choose another fixed-width face where no family is called "monospace".
    font.setStyleHint(QFont::Monospace);
    return font;
}

QString text(const AsyncValue<double>& balance)
{
    // An available amount wins over the error check; the placeholders appear only without one.
    if (const double* amount = balance.valueOrNull())
        return Formatters::fixed(*amount, 2);
    return balance.hasError() ? QStringLiteral("--") : QStringLiteral("...");
}

QVariant foreground(const AsyncValue<double>& balance)
{
    const double* amount = balance.valueOrNull();
    if (amount && *amount < 0)
        return AppTheme::current().danger.foreground;
    // An invalid QVariant leaves the colour to the view.
    return {};
}

QVariant cellData(const AsyncValue<double>& balance, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return text(balance);
    case Qt::FontRole:
        return balanceFont();
    case Qt::TextAlignmentRole:
        // Trailing follows the layout direction, so it means the left edge in right-to-left
        // layouts.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignTrailing | Qt::AlignVCenter));
    case Qt::ForegroundRole:
        return foreground(balance);
    default:
        return {};
    }
}

} // namespace ledrovo::AccountBalanceText
