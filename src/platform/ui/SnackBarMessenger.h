#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

// The one messenger of the main window: shows short messages (snack bars) at the bottom of the window, one at a
// time; a new message replaces the current one. The root widget places it over its content; everybody else
// finds it through of().
//
//     SnackBarMessenger::of(this)->showMessage(QStringLiteral("خطأ: ") + error);
//     SnackBarMessenger::of(this)->showMessage(QStringLiteral("تم الحفظ"), QStringLiteral("تراجع"), [this] { undo();
//     });
class SnackBarMessenger : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultDurationMs = 4000;

    explicit SnackBarMessenger(QWidget* parent = nullptr);

    // The messenger of the widget's window; a detached one (that shows nothing) when the window has none, so
    // callers never need to check.
    static SnackBarMessenger* of(const QWidget* widget);

    void showMessage(const QString& text, int durationMs = defaultDurationMs);
    void showMessage(const QString& text,
                     const QString& actionLabel,
                     std::function<void()> action,
                     int durationMs = defaultDurationMs);
    void hideMessage();

    QString currentText() const;
    bool isShowingMessage() const;

signals:
    void messageShown(const QString& text);

private:
    QLabel* _textLabel;
    QPushButton* _actionButton;
    QTimer _hideTimer;
    std::function<void()> _action;
};
