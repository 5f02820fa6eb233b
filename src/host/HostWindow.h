#pragma once

// The host's main window: created hidden with the title "mobile" at (10, 10), 1280 × 720 logical pixels,
// and revealed once the application built into it has drawn its first frame. On Windows it also follows
// the system's title-bar theme and font changes.

#include <QMainWindow>

namespace ledrovo::host
{

class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    HostWindow();

    // Makes the native window (still hidden). False when the platform could not make one.
    bool createNativeWindow();
    // Once the event loop has run what the module queued, settles the style and layout of the window's widgets and
    // shows it: its first frame is drawn once, whole.
    void revealAfterFirstFrame();

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace ledrovo::host
