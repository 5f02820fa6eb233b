#pragma once

#include <QPalette>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <memory>

namespace ledrovo
{

class ProviderContainer;
class Router;
class RouterView;
class SnackBarMessenger;

// The root widget: owns the root scope of the state container, sets the application's title, locale (Arabic,
// right to left, Western digits), theme (light or dark as the system is), the Cairo font with the text scale
// clamped to [0.8, 1.2], and shows the routed application with the window's one snack-bar messenger over it.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLocaleAndTheme();
    // Opens the home screen, once.
    void _goHome();
    // The sign-in guard around the routed application.
    QWidget* guard(QWidget* routedApplication);

    std::unique_ptr<ProviderContainer> _container;
    QTranslator _qtTranslator;
    RouterView* _routerView = nullptr;
    SnackBarMessenger* _messenger = nullptr;
    double _textScale = 1.0;
    bool _hasGoneHome = false;
};

} // namespace ledrovo
