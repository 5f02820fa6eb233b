#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace ledrovo
{

// A turning arc that says "working"; it turns only while shown.
class BusyIndicator : public QWidget
{
    Q_OBJECT

public:
    BusyIndicator(int diameterPixels, const QColor& color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor _color;
    QTimer _timer;
    int _angleDegrees = 0;
};

} // namespace ledrovo
