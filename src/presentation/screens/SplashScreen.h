#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ledrovo
{

class Router;

// The brand page of "/splash": wallet icon, "ليدروفي", "نظام محاسبة ذكي" and a busy indicator. Two seconds
// after it is built it goes to "/", unless it was left (and so deleted) before.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultDelayMs = 2000;

    explicit SplashScreen(Router& router, int delayMs = defaultDelayMs, QWidget* parent = nullptr);

private:
    QPointer<Router> _router;
    QTimer _timer;
};

} // namespace ledrovo
