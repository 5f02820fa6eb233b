#pragma once

#include <QPointer>
#include <QWidget>

namespace ledrovo
{

class Router;

// The route table's own page for "/login": e-mail and password fields that are not connected to anything, a
// button that goes to "/" and a link to "/register". The working log-in screen is the sign-in guard's.
class PlaceholderLoginScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderLoginScreen(Router& router, QWidget* parent = nullptr);

private:
    QPointer<Router> _router;
};

} // namespace ledrovo
