#pragma once

#include <QWidget>

namespace ledrovo
{

// The route table's own page for "/register": a title bar and "coming soon". The working register screen is
// the sign-in guard's.
class PlaceholderRegisterScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderRegisterScreen(QWidget* parent = nullptr);
};

} // namespace ledrovo
