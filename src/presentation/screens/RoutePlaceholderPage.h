#pragma once

#include <QVariantMap>
#include <QWidget>

// Stands in for a screen that later work brings: shows the route's name and the arguments its screen will
// get, so that every route of the table opens something.
class RoutePlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    RoutePlaceholderPage(const QString& routeName, const QVariantMap& arguments, QWidget* parent = nullptr);

    QString routeName() const { return _routeName; }
    QVariantMap arguments() const { return _arguments; }

private:
    QString _routeName;
    QVariantMap _arguments;
};
