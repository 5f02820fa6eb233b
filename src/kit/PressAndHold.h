#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

namespace ledrovo
{

// Tells when the user holds the mouse button down on a widget (or asks for its context menu with the right
// button or the menu key): the second action of a card or a row beside its click. A hold swallows the release
// that ends it, so the widget sees no click.
//
//     auto* hold = new PressAndHold(grid->viewport());
//     connect(hold, &PressAndHold::held, this, [this](QPoint position) { openDetails(position); });
class PressAndHold : public QObject
{
    Q_OBJECT

public:
    static constexpr int holdMs = 500;

    // Watches the widget and lives as long as it does.
    explicit PressAndHold(QWidget* widget);

signals:
    // Where, in the widget's coordinates.
    void held(QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _widget;
    QTimer _timer;
    QPoint _pressedAt;
    bool _isHolding = false;
};

} // namespace ledrovo
