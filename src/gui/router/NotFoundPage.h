#pragma once

#include <QWidget>

#include <functional>

namespace ledrovo
{

// The router's page for a location that matches no route: "Page Not Found", the routing error and a button
// back to the home page.
class NotFoundPage : public QWidget
{
    Q_OBJECT

public:
    NotFoundPage(const QString& error, std::function<void()> goHome, QWidget* parent = nullptr);
};

} // namespace ledrovo
