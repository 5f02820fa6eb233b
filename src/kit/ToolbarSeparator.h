#pragma once

#include <QFrame>

namespace ledrovo
{

// A short vertical line between groups of toolbar buttons.
class ToolbarSeparator : public QFrame
{
    Q_OBJECT

public:
    explicit ToolbarSeparator(QWidget* parent = nullptr);
};

} // namespace ledrovo
