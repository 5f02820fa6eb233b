#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace ledrovo
{

// The scrollable page body of the sign-in screens: one column, at most 400 pixels wide, centred.
class AuthFormColumn : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int maximumWidthPixels = 400;

    explicit AuthFormColumn(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return _column; }

private:
    QVBoxLayout* _column;
};

} // namespace ledrovo
