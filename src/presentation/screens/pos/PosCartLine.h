#pragma once

// One line of the cart panel: the product's initial, its name, price × quantity, the minus and plus buttons and
// the line's total. A swipe from its end towards its start asks to remove it; a hold (or the context menu)
// asks for its options.

#include <QFrame>
#include <QPoint>

namespace ledrovo
{

struct PosCartItem;

class PosCartLine : public QFrame
{
    Q_OBJECT

public:
    // The line's total is counted at `decimals`, the cart's, and shown whole.
    PosCartLine(const PosCartItem& item, int decimals, QWidget* parent = nullptr);

    // A whole quantity without decimals (3), a fraction as typed (2.5).
    static QString quantityText(double quantity);

signals:
    void decrementRequested();
    void incrementRequested();
    void removeRequested();
    void optionsRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // How far the pointer went towards the line's start since the press, in pixels.
    int _swipeDistance(QPoint position) const;

    QPoint _pressedAt;
    bool _isPressed = false;
};

} // namespace ledrovo
