#pragma once

#include <QFrame>

class QLabel;

// The title bar at the top of a simple page: the title centred, in the theme's app-bar colours.
class AppBar : public QFrame
{
    Q_OBJECT

public:
    explicit AppBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;

private:
    QLabel* _titleLabel;
};
