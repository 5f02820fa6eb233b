/*
 * Builds the pieces of a sync card: a title row, a padded column and a ready-made information card
 * that combines both. Each function returns a new widget without a parent, for the caller to
 * place.
 */
#include "presentation/screens/settings/SyncCardParts.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

namespace SyncCardParts
{

namespace
{

QString syncCardPartsText(const char* text)
{
    // Free functions have no tr(), so the context is named explicitly. Without a matching
    // translation the source text itself comes back.
    return QCoreApplication::translate("ledrovo::CloudSyncScreen", text);
}

} // namespace

QWidget* title(IconName icon, const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(iconLabel(icon, 24));
    auto* label = new QLabel(text);
    setTextStyle(label, TextStyle::TitleMedium);
    layout->addWidget(label);
    // Takes up the spare width, keeping icon and text together at the leading edge.
    layout->addStretch();
    return row;
}

QWidget* padded(const QList<QWidget*>& widgets)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    setUniformMargins(column, ThemeData::Spacing::medium);
    column->setSpacing(ThemeData::Spacing::small);
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    return box;
}

QWidget* infoCard()
{
    auto* text = new QLabel(syncCardPartsText(
        "تتم المزامنة تلقائياً كل 5 دقائق عند الاتصال بالإنترنت. يمكنك أيضاً المزامنة يدوياً في أي وقت."));
    // Without wrapping, the long sentence would force the card to the width of a single line.
    text->setWordWrap(true);
    return card({title(IconName::Info, syncCardPartsText("معلومات المزامنة")), padded({text})});
}

} // namespace SyncCardParts

} // namespace ledrovo
