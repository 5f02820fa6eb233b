#pragma once

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;

namespace ledrovo
{

// The red box at the top of the sign-in screens that tells why the last attempt failed; hidden without a text.
class AuthErrorBox : public QFrame
{
    Q_OBJECT

public:
    explicit AuthErrorBox(QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);
    std::optional<QString> message() const;

private:
    QLabel* _textLabel;
};

} // namespace ledrovo
