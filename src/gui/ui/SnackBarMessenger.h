#pragma once

#include "gui/ui/Tone.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ledrovo
{

// The one messenger of the main window: shows short messages (snack bars) at the bottom of the window, one at a
// time; a new message replaces the current one, tone included. The root widget places it over its content;
// everybody else finds it through of(). The tone picks the ground the theme gives it (green for a success, red
// for a failure); a plain message after a coloured one is plain again.
//
//     SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + error, Tone::Danger);
//     SnackBarMessenger::of(this)->showMessage(tr("تم الحفظ"), Tone::Success, tr("تراجع"), [this] { undo(); });
class SnackBarMessenger : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultDurationMs = 4000;

    explicit SnackBarMessenger(QWidget* parent = nullptr);

    // The messenger of the widget's window, or of the window that opened it (a dialog); a detached one (that
    // shows nothing) when none has one, so callers never need to check.
    static SnackBarMessenger* of(const QWidget* widget);

    void showMessage(const QString& text, int durationMs = defaultDurationMs);
    void showMessage(const QString& text, Tone tone, int durationMs = defaultDurationMs);
    void showMessage(const QString& text,
                     const QString& actionLabel,
                     std::function<void()> action,
                     int durationMs = defaultDurationMs);
    void showMessage(const QString& text,
                     Tone tone,
                     const QString& actionLabel,
                     std::function<void()> action,
                     int durationMs = defaultDurationMs);
    void hideMessage();

    QString currentText() const;
    Tone currentTone() const { return _tone; }
    bool isShowingMessage() const;

signals:
    void messageShown(const QString& text);

private:
    QLabel* _textLabel;
    QPushButton* _actionButton;
    QTimer _hideTimer;
    std::function<void()> _action;
    Tone _tone = Tone::Normal;
};

} // namespace ledrovo
