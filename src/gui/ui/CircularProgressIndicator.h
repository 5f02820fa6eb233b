#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace ledrovo
{

// A spinning arc that says "busy" without a known end, as loading pages show it. It animates only while it is
// visible. Its colour is the palette's highlight unless one is set.
//
//     auto* spinner = new CircularProgressIndicator(this);
//     spinner->setColor(Qt::white);
class CircularProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit CircularProgressIndicator(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QSize sizeHint() const override { return {36, 36}; }
    bool isAnimating() const { return _timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer _timer;
    QColor _color;
    int _angleDegrees = 0;
};

} // namespace ledrovo
