#pragma once

#include <QCoro/QCoroTask>
#include <QPalette>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace ledrovo
{

class AuthGuard;
class ProviderContainer;
class Router;
class RouterView;
class SnackBarMessenger;

// The root widget: owns the root scope of the state container, sets the application's title, locale (Arabic,
// right to left, Western digits), theme (light or dark as the system is), the Cairo font with the text scale
// clamped to [0.8, 1.2], and shows the routed application with the window's one snack-bar messenger over it.
// In a window yet to be shown, only what its first frame draws is made before that frame (the sign-in check's page,
// in the regular and bold faces); the other faces, the drop-down mark, the sign-in check itself and home follow it.
//
//     window.setCentralWidget(new LedrovoApp(&window));
//     LedrovoApp app(nullptr, [](ProviderContainer& c) { c.overrideWith(databaseProvider, ...); });   // tests
class LedrovoApp : public QWidget
{
    Q_OBJECT

public:
    static constexpr double minimumTextScale = 0.8;
    static constexpr double maximumTextScale = 1.2;

    // Runs configure on the new container before anything is read from it (tests override providers there).
    explicit LedrovoApp(QWidget* parent = nullptr, const std::function<void(ProviderContainer&)>& configure = {});
    ~LedrovoApp() override;

    static QString title();
    static double clampTextScale(double systemScale);
    // The system's text scale: its default UI font against the size the platform ships with.
    static double systemTextScale();
    // The platform palette as it was before the application set its own.
    static QPalette systemPalette();

    ProviderContainer& container() const { return *_container; }
    Router& router() const;
    RouterView* routerView() const { return _routerView; }
    SnackBarMessenger* messenger() const { return _messenger; }
    double textScale() const { return _textScale; }

    // Runs `step` after the window's first frame, with what follows it (at once when that frame is drawn already or
    // there is no window to wait for). Steps run in the order given.
    void afterFirstFrame(std::function<void()> step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLocaleAndTheme();
    // Loads what the first frame did not need, starts the sign-in check, runs the steps asked for and opens the home
    // screen; once.
    void _completeStart();
    // A book open for reading only whose codes its searches may miss says so once the application has started.
    QCoro::Task<> _tellOfUnpreparedCodes();

    std::unique_ptr<ProviderContainer> _container;
    QTranslator _qtTranslator;
    RouterView* _routerView = nullptr;
    SnackBarMessenger* _messenger = nullptr;
    AuthGuard* _guard = nullptr;
    double _textScale = 1.0;
    // Until the first frame is drawn, only what it shows is loaded.
    bool _isBeforeFirstFrame = false;
    bool _hasCompletedStart = false;
    std::vector<std::function<void()>> _afterFirstFrame;
};

} // namespace ledrovo
