#pragma once

#include <QColor>
#include <QFrame>

namespace ledrovo
{

// A rounded box over a light tint of one colour (10 % unless asked otherwise), for a figure that carries a
// meaning: a price in green, stock running low in orange. It lays its content out in a column.
//
//     auto* price = new TintedBox(theme.success.foreground);
//     price->addWidget(priceLabel);
class TintedBox : public QFrame
{
    Q_OBJECT

public:
    explicit TintedBox(const QColor& color, double opacity = 0.1, QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    QColor color() const { return _color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    double _opacity;
};

} // namespace ledrovo
