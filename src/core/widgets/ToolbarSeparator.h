#pragma once

#include <QFrame>

// A short vertical line between groups of toolbar buttons.
class ToolbarSeparator : public QFrame
{
    Q_OBJECT

public:
    explicit ToolbarSeparator(QWidget* parent = nullptr);
};
