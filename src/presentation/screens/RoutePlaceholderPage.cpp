/*
 * Shows a route's name and arguments as two centred labels and keeps copies of both for the
 * accessors. The labels are filled once, in the constructor.
 */
#include "presentation/screens/RoutePlaceholderPage.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

RoutePlaceholderPage::RoutePlaceholderPage(const QString& routeName, const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent)
    , _routeName(routeName)
    , _arguments(arguments)
{
    setObjectName(QStringLiteral("routePlaceholderPage"));
    auto* name = new QLabel(routeName, this);
    name->setObjectName(QStringLiteral("routeNameLabel"));
    name->setProperty("textStyle", QStringLiteral("titleLarge"));
    QStringList lines;
    // QVariantMap iterates in key order, so the lines come out sorted: id 7 and mode "edit" give
    // "id: 7" above "mode: edit". A value that has no text form leaves its line empty after the
    // colon.
    for (auto argument = arguments.cbegin(); argument != arguments.cend(); ++argument)
        lines << argument.key() + QStringLiteral(": ") + argument.value().toString();
    auto* details = new QLabel(lines.join(QLatin1Char('\n')), this);
    details->setObjectName(QStringLiteral("routeArgumentsLabel"));
    details->setProperty("textStyle", QStringLiteral("bodySmall"));
    details->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(name, 0, Qt::AlignCenter);
    column->addWidget(details, 0, Qt::AlignCenter);
    column->addStretch();
}
